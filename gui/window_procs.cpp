// The four fixed window and dialog procedures. Each message first passes the
// common prologue (tooltip relay, capture of the message, user-message
// answers, tray callbacks), then the procedure's own table of handlers; no
// C++ exception leaves a procedure.
#include "gui/window_procs.h"

#include <commctrl.h>
#include <windowsx.h>

#include <dde.h>

#include "core/message_box.h"
#include "core/settings.h"
#include "gui/user_messages.h"
#include "gui/key_events.h"
#include "gui/main_window.h"
#include "gui/menu_drawing.h"
#include "gui/dde_conversation.h"
#include "gui/window_capture.h"

namespace {

// Turns window messages into state held in globals: the last message, mouse position, button,
// focus, timer and tray flags, key events and queued user messages. Prologue records the message
// and yields the number to dispatch on; HandleCommonMessage then takes what all kinds share, and
// the procedure's own switch takes the rest or hands it to the default procedure. ProcKind carries
// the differences through the shared functions. Handlers can cause further messages that re-enter
// these procedures and overwrite the globals, so only parameters and locals belong to one message.
constexpr UINT UserAnswerMessage = 65535;  // declared user messages and the tray callback
constexpr int32_t EventResize = 4;
constexpr int32_t EventScroll = 255;

enum class ProcKind { Main, MainDialogMode, DialogClass, ProgramDialog };

bool IsFensterProc(ProcKind kind) { return kind == ProcKind::Main || kind == ProcKind::MainDialogMode; }

bool IsRelayedMouseMessage(UINT m) {
  return m == WM_MOUSEMOVE || m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_RBUTTONDOWN ||
         m == WM_RBUTTONUP || m == WM_MBUTTONDOWN || m == WM_MBUTTONUP;
}

// TTM_RELAYEVENT expects a pointer to a MSG, so one is rebuilt from the parameters. SendMessageA
// returns only after the tooltip has processed it, which keeps the stack copy valid.
void RelayToTooltips(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m = {};
  m.hwnd = window;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  for (HWND tip : TooltipWindows) SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

// Step 4 of the prologue: a declared user message is queued for the program
// and answered; true with its answer when the message is one.
bool AnswerUserMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
  // The table counts from 1, and the first entry with the number wins over a later duplicate.
  for (int32_t i = 1; i <= UserMessageCount && i <= UserMessageMax; ++i) {
    if (static_cast<UINT>(UserMessageTable[i].Message) != message) continue;
    LastUserMessage = static_cast<int32_t>(message);
    LastUserWParam = static_cast<int32_t>(wParam);
    LastUserLParam = static_cast<int32_t>(lParam);
    // Without a queue the message is still recorded and answered.
    if (UserMessageQueue) {
      TUMessage m;
      m.Window = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window));
      m.Message = message;
      m.WParam = static_cast<uint32_t>(wParam);
      m.LParam = static_cast<uint32_t>(lParam);
      UserMessageQueue->Push(m);
    }
    answer = UserMessageTable[i].Answer;
    return true;
  }
  return false;
}

// The prologue common to all four procedures. Returns the message number to
// dispatch on: 65535 for a declared user message, whose answer is in `answer`.
UINT Prologue(ProcKind kind, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
              LRESULT& answer) {
  if (LastTooltip && IsRelayedMouseMessage(message)) RelayToTooltips(window, message, wParam, lParam);
  // Recorded before any handler runs: OnClose takes the owner of its box from MsgWindow. The
  // copies keep the low 32 bits; handlers get the full wParam and lParam, which may hold pointers.
  MsgWindow = window;
  MsgCode = static_cast<int32_t>(message);
  MsgWParam = static_cast<int32_t>(wParam);
  MsgLParam = static_cast<int32_t>(lParam);
  if (IsFensterProc(kind)) {
    // Set on each message, so MainWindow is already valid during WM_CREATE, before the creating
    // call has returned the handle.
    MainWindow = window;
  } else {
    CurrentDialogWindow = window;
    if (message == WM_PAINT && Settings.AutoPaint < 2) WmPaintSeen = true;
    // WM_SIZE still goes on to DefDlgProcA after this; the FENSTER procedures store their resize
    // event in their own switch.
    if (kind == ProcKind::DialogClass && message == WM_SIZE) StoreKeyEvent(EventResize);
  }
  answer = 0;
  UINT dispatched = message;
  // The number is replaced before dispatch: if a program declares 275 (WM_TIMER), its table answer
  // is returned and the WM_TIMER handler does not run.
  if (AnswerUserMessage(window, message, wParam, lParam, answer)) dispatched = UserAnswerMessage;
  // Tests the original number, because `dispatched` is 65535 for declared messages too. Mere mouse
  // movement over the tray icon leaves the last event in place.
  if (message == UserAnswerMessage && lParam != WM_MOUSEMOVE) {
    TrayEventFlag = true;
    TrayEventId = static_cast<int32_t>(wParam);
    TrayEventMouseMsg = static_cast<int32_t>(lParam);
  }
  return dispatched;
}

// DefDlgProcA needs a window with the dialog manager's extra bytes. ProgramDialog never comes
// here, as its procedure is called by the dialog manager itself.
LRESULT DefaultProcessing(ProcKind kind, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (kind == ProcKind::Main) return DefWindowProcA(window, message, wParam, lParam);
  return DefDlgProcA(window, message, wParam, lParam);
}

// WM_CLOSE: the close question, when one is set; anything but Yes keeps the
// window open.
LRESULT OnClose(ProcKind kind, HWND window, WPARAM wParam, LPARAM lParam) {
  // With an empty text no box appears and closing goes on. Returning 0 withholds WM_CLOSE from the
  // default procedure, which for the Main kind would destroy the window.
  if (!CloseMsgText.empty() &&
      ShowMessageBox(MsgWindow, CloseMsgText, CloseMsgCaption, MB_ICONQUESTION | MB_YESNO) != IDYES)
    return 0;
  return DefaultProcessing(kind, window, WM_CLOSE, wParam, lParam);
}

// A press clears the other button's flag, a release leaves it alone: left down, right down, right
// up ends with both false. The flags are stored before SetFocus, which can send focus messages
// back into these procedures.
void OnMouseButton(HWND window, LPARAM lParam, bool* pressed, bool* other, bool down) {
  MouseX = LOWORD(lParam);
  MouseY = HIWORD(lParam);
  *pressed = down;
  if (down) *other = false;
  SetFocus(window);
}

void OnScroll(WPARAM wParam, LPARAM lParam) {
  // lParam is the handle of a scroll bar control, or 0 for a window's own bar. Only a control has
  // its code and position passed on, but both cases store the event.
  if (lParam != 0) {
    HandleScrollBarControl(reinterpret_cast<HWND>(lParam), LOWORD(wParam), HIWORD(wParam));
  }
  StoreKeyEvent(EventScroll);
}

// Messages handled alike by all four procedures. True when handled.
bool HandleCommonMessage(ProcKind kind, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS: MainWindowHasFocus = true; return true;
    case WM_DRAWITEM: OnDrawMenuItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return true;
    case WM_MEASUREITEM:
      OnMeasureMenuItem(window, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      return true;
    case WM_NOTIFY: OnNotify(window, wParam, lParam); return true;
    case WM_TIMER:
      // Other timer ids are consumed without effect.
      if (wParam == 1 || wParam == 2) TimerFired = true;
      return true;
    case WM_HSCROLL:
    case WM_VSCROLL: OnScroll(wParam, lParam); return true;
    case WM_MOUSEMOVE:
      MouseX = LOWORD(lParam);
      MouseY = HIWORD(lParam);
      return true;
    case WM_PARENTNOTIFY:
      if (kind == ProcKind::Main) {
        OnParentNotify(wParam, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      } else {
        OnDialogParentNotify(wParam, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      }
      return true;
    default: return false;
  }
}

// The procedures of the class "FENSTER".
LRESULT FensterProc(ProcKind kind, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer;
  const UINT m = Prologue(kind, window, message, wParam, lParam, answer);
  // A message taken here gets no default processing and never reaches the switch below.
  if (HandleCommonMessage(kind, window, m, wParam, lParam)) return 0;
  switch (m) {
    case WM_CREATE: OnMainWindowCreate(window); return 0;
    case WM_DESTROY: OnMainWindowDestroy(window); return 0;
    // The default procedure must still see this last message to release what it holds for the
    // window, so a plain 0 is not enough here.
    case WM_NCDESTROY:
      OnFensterWindowGone(window);
      return DefaultProcessing(kind, window, m, wParam, lParam);
    case WM_MOVE: OnMainWindowMove(); return 0;
    case WM_SIZE: StoreKeyEvent(EventResize); return 0;
    case WM_KILLFOCUS: MainWindowHasFocus = false; return 0;
    case WM_PAINT: OnPaint(window); return 0;
    case WM_CLOSE: return OnClose(kind, window, wParam, lParam);
    case WM_GETMINMAXINFO: OnGetMinMaxInfo(); return 0;
    case WM_KEYDOWN: LastKeyDown = static_cast<uint8_t>(wParam & 0xFF); return 0;
    // Characters share the key event buffer with the resize and scroll events, whereas WM_KEYDOWN
    // keeps just the latest key.
    case WM_CHAR: StoreKeyEvent(static_cast<int32_t>(wParam & 0xFF)); return 0;
    case WM_COMMAND:
      if (kind == ProcKind::Main) {
        OnCommand(wParam, lParam);
      } else {
        OnDialogCommand(DialogCommandStyle::MainDialogMode, wParam, lParam);
      }
      return 0;
    case WM_LBUTTONDOWN: OnMouseButton(window, lParam, &LeftButtonDown, &RightButtonDown, true); return 0;
    case WM_RBUTTONDOWN: OnMouseButton(window, lParam, &RightButtonDown, &LeftButtonDown, true); return 0;
    case WM_LBUTTONUP: OnMouseButton(window, lParam, &LeftButtonDown, &RightButtonDown, false); return 0;
    case WM_RBUTTONUP: OnMouseButton(window, lParam, &RightButtonDown, &LeftButtonDown, false); return 0;
    case WM_DDE_ACK: OnDdeAck(window, reinterpret_cast<HWND>(wParam), lParam); return 0;
    // The tray callback ends here too, with the 0 that the prologue put in `answer`, unless 65535
    // is itself declared.
    case UserAnswerMessage: return answer;
    default: return DefaultProcessing(kind, window, m, wParam, lParam);
  }
}

// Painting, keys and mouse buttons have no case here and go on to DefDlgProcA.
LRESULT DialogClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  constexpr ProcKind kind = ProcKind::DialogClass;
  LRESULT answer;
  const UINT m = Prologue(kind, window, message, wParam, lParam, answer);
  if (HandleCommonMessage(kind, window, m, wParam, lParam)) return 0;
  switch (m) {
    case WM_CLOSE: return OnClose(kind, window, wParam, lParam);
    case WM_COMMAND: OnDialogCommand(DialogCommandStyle::DialogClass, wParam, lParam); return 0;
    case UserAnswerMessage: return answer;
    default: return DefaultProcessing(kind, window, m, wParam, lParam);
  }
}

// The dialog procedure answers FALSE to everything, so the dialog manager
// always does its own processing as well; user messages are queued but not
// answered.
void ProgramDialogMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  constexpr ProcKind kind = ProcKind::ProgramDialog;
  LRESULT answer;
  const UINT m = Prologue(kind, window, message, wParam, lParam, answer);
  if (HandleCommonMessage(kind, window, m, wParam, lParam)) return;
  if (m == WM_COMMAND) OnDialogCommand(DialogCommandStyle::ProgramDialog, wParam, lParam);
}

}  // namespace

// An exception must not unwind through the system code that called the procedure. The message then
// counts as answered with 0, and any processing still due is skipped.
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    return FensterProc(ProcKind::Main, window, message, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

LRESULT CALLBACK MainDialogModeWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    return FensterProc(ProcKind::MainDialogMode, window, message, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

LRESULT CALLBACK DialogClassWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    return DialogClassProc(window, message, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

INT_PTR CALLBACK ProgramDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    ProgramDialogMessage(window, message, wParam, lParam);
  } catch (...) {
  }
  // For WM_INITDIALOG, FALSE also tells the dialog manager not to set the initial focus.
  return FALSE;
}

void RegisterDialogWindowClass() {
  WNDCLASSA wc = {};
  wc.style = CS_CLASSDC;
  wc.lpfnWndProc = DialogClassWndProc;
  wc.cbClsExtra = 0;
  // DefDlgProcA keeps its own data in these bytes, so the class must reserve them before a window
  // is created.
  wc.cbWndExtra = DialogWindowExtraBytes;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hIcon = LoadIconA(wc.hInstance, "TOLMIC");
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "DIALOG";
  RegisterClassA(&wc);
}
