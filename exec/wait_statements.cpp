// The statements that wait for the user: WAITINPUT (any input, or a time-out),
// WAITKEY, WAITSCAN, WAITMOUSE, WAITEND and GETMESSAGE. They sleep on the
// thread's message queue and let the window procedures record what arrives.
#include <windows.h>

#include "core/codes/handlers.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "exec/draw_helpers.h"
#include "gui/key_events.h"
#include "gui/main_window.h"
#include "gui/message_pump.h"
#include "gui/window_capture.h"

namespace {

// Suspends the program until input arrives: a statement clears shared input flags, pumps messages
// until a predicate over such flags holds, then copies the outcome into the wait results. Clearing
// comes before pumping, or earlier input would end the wait at once. GETMESSAGE instead takes and
// dispatches a single message itself. The timer id differs from the program timer's 1 because both
// timers can belong to the main window, where an equal id would replace the other.
constexpr UINT_PTR WaitTimer = 2;

void ResetInputState() {
  ParentNotifyEvent = 0;
  LeftButtonDown = RightButtonDown = false;
  ControlClickedFlag = false;
  LastMenuItem = 0;
  LastWaitFocus = 0;
  LastCommandId = 0;
  NotifyClickId = 0;
  WmPaintSeen = false;
  TimerFired = false;
  HelpKeyPressed = false;
  ChildLeftClicked = ChildRightClicked = false;
  LastKeyChar = 0;
  LastKeyDown = 0;
  UserMsgWindow = nullptr;
  UserMsgMessage = UserMsgWParam = UserMsgLParam = 0;
  TrayEventFlag = false;
  TrayEventId = TrayEventMouseMsg = 0;
  NotifyFlag = false;
}

// The tests short-circuit, so FetchUserMessage is called only when the ones before it are all
// false.
bool AnyInputArrived() {
  return KeyDownWasSeen() || LeftButtonDown || CharWasTyped() || RightButtonDown || ChildLeftClicked ||
         ChildRightClicked || WmPaintSeen || TimerFired || LastMenuItem != 0 || LastCommandId != 0 ||
         FetchUserMessage() || NotifyFlag || TrayEventFlag;
}

bool KeyArrived() { return CharWasTyped() || KeyDownWasSeen(); }
bool KeyDownArrived() { return KeyDownWasSeen(); }
bool MouseArrived() { return LeftButtonDown || RightButtonDown || LastMenuItem != 0; }
bool Never() { return false; }

}  // namespace

void StmtWaitInput(TInterpretState& state) {
  StatementHandled = true;
  int32_t interval = -1;
  if (!Trim(StatementArgs).empty()) {
    interval = ReadIntParam(state, TermRest);
    // A given time-out of 0 or less clears the recorded input and returns without waiting; with no
    // argument, interval stays -1 and the wait has no time limit.
    if (interval <= 0) {
      ResetInputState();
      return;
    }
  }
  // The time-out is a timer of the main window, so a timed wait needs one.
  if (interval >= 1) EnsureMainWindow();
  const bool timed = interval >= 1 && MainWindowAtCreation &&
                     SetTimer(MainWindowAtCreation, WaitTimer, static_cast<UINT>(interval), nullptr);
  ResetInputState();
  // While this is set, SubclassWndProc may run the SUBCLASSPROC; otherwise it passes messages
  // straight on.
  WaitingForInput = true;
  PumpMessagesUntil(AnyInputArrived);
  if (timed) KillTimer(MainWindowAtCreation, WaitTimer);
  LastWaitMessage = MsgCode;
  const int32_t focus = static_cast<int32_t>(reinterpret_cast<intptr_t>(GetFocus()));
  // The sign tells how the wait ended: the focus handle is negated when the help key was pressed.
  LastWaitFocus = HelpKeyPressed ? -focus : focus;
  WaitKeyResult = LastKeyChar;
  WaitingForInput = false;
  ResetKeyBuffer();
}

void StmtWaitKey(TInterpretState&) {
  StatementHandled = true;
  LastKeyChar = 0;
  LastKeyDown = 0;
  PumpMessagesUntil(KeyArrived);
  WaitKeyResult = LastKeyChar;
  ResetKeyBuffer();
}

void StmtWaitScan(TInterpretState&) {
  StatementHandled = true;
  LastKeyDown = 0;
  PumpMessagesUntil(KeyDownArrived);
  WaitKeyResult = LastKeyChar;
  ResetKeyBuffer();
}

// A menu choice ends this wait as well as either button, so LastMenuItem is cleared along with the
// button flags.
void StmtWaitMouse(TInterpretState&) {
  StatementHandled = true;
  LeftButtonDown = RightButtonDown = false;
  LastMenuItem = 0;
  PumpMessagesUntil(MouseArrived);
  LastWaitMessage = MsgCode;
}

// Runs until the window procedures end the program or WM_QUIT arrives.
void StmtWaitEnd(TInterpretState&) {
  StatementHandled = true;
  WaitingForInput = true;
  PumpMessagesUntil(Never);
}

void StmtGetMessage(TInterpretState&) {
  StatementHandled = true;
  MSG m = {};
  GetMessageA(&m, nullptr, 0, 0);
  // The fields are stored before dispatching, so the window procedure that receives the message
  // already finds them set.
  MsgWindow = m.hwnd;
  MsgCode = static_cast<int32_t>(m.message);
  MsgWParam = static_cast<int32_t>(m.wParam);
  MsgLParam = static_cast<int32_t>(m.lParam);
  LastWaitMessage = MsgCode;
  TranslateMessage(&m);
  DispatchMessageA(&m);
}
