// System variables of windows and messages: what the window procedures
// recorded (messages, notifications, mouse and keys, user messages), the
// handles and procedures of the main window, its drawing contexts and edges.
#include <windows.h>

#include "core/codes/handlers.h"
#include "core/system_vars.h"
#include "gui/key_events.h"
#include "gui/main_window.h"
#include "gui/text_screen.h"
#include "gui/window_capture.h"
#include "gui/window_procs.h"

namespace {

// Answers the system variables for windows, messages, mouse and keys from what the window
// procedures recorded. Many handlers only pass a global on, but some act when read: flags and
// mouse buttons are cleared, a user message may be fetched, and the peek overwrites the recorded
// message. Reading such a variable twice can therefore give two different values. Window, menu and
// context handles are cut to 32 bits and sign-extended, while code addresses keep their full
// width.
int64_t WindowValue(HWND window) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(window));
}

// Windows handles have 32 significant bits even in 64-bit programs, so the cut loses nothing.
int64_t ContextValue(HDC context) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(context));
}

// Not narrowed like the handles, as code can lie above 4 GB in a 64-bit process.
int64_t CodeAddress(const void* address) { return reinterpret_cast<intptr_t>(address); }

// The flag's value; reading it clears it.
int32_t TakeFlag(bool& flag) {
  const int32_t value = flag ? 1 : 0;
  flag = false;
  return value;
}

// With both buttons down the left one wins and the result is 1.
int32_t MouseButtons() { return LeftButtonDown ? 1 : RightButtonDown ? 2 : 0; }

RECT MainWindowEdges() {
  // Stays all zero without a main window, so the four edge variables then read 0.
  RECT r{};
  if (MainWindow) GetWindowRect(MainWindow, &r);
  return r;
}

}  // namespace

void SvUWnd() { SetSysVarHandle(WindowValue(UserMsgWindow)); }
void SvChildMessage() { SetSysVarInt(ParentNotifyEvent); }
void SvItemId() { SetSysVarInt(LastCommandId); }

void SvWmNotify() { SetSysVarInt(TakeFlag(NotifyFlag)); }
void SvNotifyCode() { SetSysVarInt(NotifyCode); }
void SvNotifyWnd() { SetSysVarHandle(WindowValue(NotifyControlWindow)); }

// The current user message; when there is none, up to two are taken off the
// queue.
void SvUMessage() {
  if (UserMsgMessage == 0) {
    FetchUserMessage();
    if (UserMsgMessage == 0) FetchUserMessage();
  }
  SetSysVarInt(UserMsgMessage);
}

// Fetches nothing itself: without a current user message it falls back to the last parameter kept.
void SvULParam() { SetSysVarHandle(UserMsgMessage != 0 ? UserMsgLParam : LastUserLParam); }
void SvUWParam() { SetSysVarHandle(UserMsgMessage != 0 ? UserMsgWParam : LastUserWParam); }

void SvHMenu() {
  SetSysVarHandle(static_cast<int32_t>(reinterpret_cast<intptr_t>(CurrentMenu)));
}

void SvWinProc() { SetSysVarHandle(CodeAddress(reinterpret_cast<const void*>(&MainWndProc))); }
void SvWinDProc() {
  SetSysVarHandle(CodeAddress(reinterpret_cast<const void*>(&MainDialogModeWndProc)));
}
void SvDlgProc() {
  SetSysVarHandle(CodeAddress(reinterpret_cast<const void*>(&ProgramDialogProc)));
}
void SvDlgWProc() {
  SetSysVarHandle(CodeAddress(reinterpret_cast<const void*>(&DialogClassWndProc)));
}

void SvCsrLin() { SetSysVarInt(GetTextRow()); }
void SvPos() { SetSysVarInt(GetTextColumn()); }
void SvLastMessage() { SetSysVarInt(LastWaitMessage); }

void SvMessage() { SetSysVarInt(MsgCode); }
void SvLParam() { SetSysVarHandle(MsgLParam); }
void SvWParam() { SetSysVarHandle(MsgWParam); }
void SvMwnd() { SetSysVarHandle(WindowValue(MsgWindow)); }

// Looks at the next message of the thread's queue without removing it; it
// becomes the last message seen.
void SvPeekMessage() {
  MSG message;
  // Does not wait, but PeekMessage delivers pending sent messages first, so window procedures can
  // run inside this call.
  if (!PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
    // The message recorded earlier stays in place when the queue is empty.
    SetSysVarInt(0);
    return;
  }
  MsgWindow = message.hwnd;
  MsgCode = static_cast<int32_t>(message.message);
  // Keeps the low 32 bits with their sign, so 0xFFFFFFFF is recorded as -1.
  MsgWParam = static_cast<int32_t>(message.wParam);
  MsgLParam = static_cast<int32_t>(message.lParam);
  LastWaitMessage = MsgCode;
  SetSysVarInt(1);
}

void SvWmPaint() { SetSysVarInt(TakeFlag(WmPaintSeen)); }
void SvWmTimer() { SetSysVarInt(TakeFlag(TimerFired)); }
void SvDdeWin() { SetSysVarHandle(WindowValue(DdeServerWindow)); }
void SvGetInputState() { SetSysVarInt(TakeFlag(InputSeenFlag)); }

void SvGetFocus() {
  const int64_t focus = WindowValue(GetFocus());
  // The sign carries the help key: focus on window 1234 reads as -1234 while HelpKeyPressed is
  // set.
  SetSysVarHandle(HelpKeyPressed ? -focus : focus);
}

void SvMouseX() { SetSysVarInt(MouseX); }
void SvMouseY() { SetSysVarInt(MouseY); }

void SvMouseKey() {
  // Must come before the two resets, which make the next read 0 until a button is recorded again;
  // SvMousePressed reads without resetting.
  SetSysVarInt(MouseButtons());
  LeftButtonDown = false;
  RightButtonDown = false;
}

void SvMousePressed() { SetSysVarInt(MouseButtons()); }
void SvMenuItem() { SetSysVarInt(LastMenuItem); }
// The cast keeps the result within 0 to 255, even for character codes above 127.
void SvKey() { SetSysVarInt(static_cast<uint8_t>(WaitKeyResult)); }
void SvScanKey() { SetSysVarInt(LastKeyDown); }

void SvHdc() { SetSysVarHandle(ContextValue(DrawDC)); }
void SvHdc2() { SetSysVarHandle(ContextValue(BackingDC)); }
void SvHwnd() { SetSysVarHandle(WindowValue(MainWindow)); }

// Each edge variable queries the rectangle anew, so a window moved between two reads gives edges
// from different positions.
void SvWinTop() { SetSysVarInt(MainWindowEdges().top); }
void SvWinBottom() { SetSysVarInt(MainWindowEdges().bottom); }
void SvWinRight() { SetSysVarInt(MainWindowEdges().right); }
void SvWinLeft() { SetSysVarInt(MainWindowEdges().left); }
