// The state the fixed window procedures record, and the user-message fetch.
#include "gui/window_capture.h"

#include "gui/user_messages.h"

// Holds the process-wide state that the window procedures write and other code polls, all starting
// out as zero, null, false or empty. The functions below work on that state: one moves the oldest
// queued message into the UserMsg variables, and the others compare or return control ids. None of
// them clears a click or command id.
HWND MsgWindow = nullptr;
int32_t MsgCode = 0, MsgWParam = 0, MsgLParam = 0;
HWND CurrentDialogWindow = nullptr;
int32_t LastUserMessage = 0, LastUserWParam = 0, LastUserLParam = 0;
bool TrayEventFlag = false;
int32_t LastWaitMessage = 0;
int32_t LastWaitFocus = 0;
int32_t TrayEventId = 0, TrayEventMouseMsg = 0;
int32_t NotifyCode = 0;
HWND NotifyControlWindow = nullptr;
HWND NotifySourceWindow = nullptr;
int32_t NotifyClickId = 0;
bool NotifyFlag = false;
int32_t LastCommandId = 0;
int16_t LastMenuItem = 0;
uint16_t MouseX = 0, MouseY = 0;
bool LeftButtonDown = false, RightButtonDown = false;
bool ChildLeftClicked = false, ChildRightClicked = false;
int32_t ParentNotifyEvent = 0;
bool WmPaintSeen = false;
bool TimerFired = false;
HWND DdeServerWindow = nullptr;
bool MainWindowHasFocus = false;
bool ControlClickedFlag = false;
int32_t WaitKeyResult = 0;
bool WaitingForInput = false;

TUserMessageEntry UserMessageTable[UserMessageMax + 1];
int32_t UserMessageCount = 0;
HWND UserMsgWindow = nullptr;
int32_t UserMsgMessage = 0, UserMsgWParam = 0, UserMsgLParam = 0;

std::string CloseMsgText, CloseMsgCaption;

std::vector<HWND> TooltipWindows;
HWND LastTooltip = nullptr;

bool FetchUserMessage() {
  if (UserMessageQueue && UserMessageQueue->Count() > 0) {
    TUMessage m;
    UserMessageQueue->Pop(m);
    // The queue keeps handles as 32 bits; going through int32_t sign-extends them to pointer
    // width, so 0xFFFF0010 becomes 0xFFFFFFFFFFFF0010 in a 64-bit process.
    UserMsgWindow = reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(m.Window)));
    UserMsgMessage = static_cast<int32_t>(m.Message);
    UserMsgWParam = static_cast<int32_t>(m.WParam);
    UserMsgLParam = static_cast<int32_t>(m.LParam);
  }
  return UserMsgMessage > 0;
}

int32_t ControlClicked(HWND control) {
  const int32_t id = GetDlgCtrlID(control);
  // Without the test for 0, a window with no id would match the initial zero of both variables and
  // count as clicked.
  return id != 0 && (id == LastCommandId || id == NotifyClickId) ? 1 : 0;
}

int32_t ControlItemId(HWND control) { return GetDlgCtrlID(control); }
