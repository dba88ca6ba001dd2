// What the fixed window procedures record: the last message, clicks, keys,
// commands, notifications and timer ticks as global variables and flags that
// the system variables and wait statements read and clear; the program's user
// messages with their answers and the queue of those received; the close
// question; and the tooltips to which mouse messages are relayed.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// The last message seen by any of the procedures (&MWND, %MESSAGE, &WPARAM,
// &LPARAM).
extern HWND MsgWindow;
extern int32_t MsgCode, MsgWParam, MsgLParam;
// Window of the last message of the "DIALOG" class or a program dialog; the
// message pump's second IsDialogMessage target.
extern HWND CurrentDialogWindow;

extern int32_t LastUserMessage, LastUserWParam, LastUserLParam;
// Tray-icon callback (message 65535 whose lParam is not WM_MOUSEMOVE).
extern bool TrayEventFlag;
extern int32_t TrayEventId, TrayEventMouseMsg;

extern int32_t NotifyCode;                // %NOTIFYCODE
extern HWND NotifyControlWindow;          // &NOTIFYWND
extern HWND NotifySourceWindow;           // cleared by TABCHANGED
extern int32_t NotifyClickId;             // control id of NM_CLICK / NM_RCLICK
extern bool NotifyFlag;                   // %WMNOTIFY
extern int32_t LastCommandId;             // %ITEMID, CLICKED
extern int16_t LastMenuItem;              // menu id, or minus the control id
extern uint16_t MouseX, MouseY;
extern bool LeftButtonDown, RightButtonDown;
extern bool ChildLeftClicked, ChildRightClicked;
extern int32_t ParentNotifyEvent;         // %CHILDMESSAGE
extern bool WmPaintSeen;                  // %WMPAINT: a repaint left to the program
extern bool TimerFired;                   // %WMTIMER
extern HWND DdeServerWindow;              // %DDEWIN
extern bool MainWindowHasFocus;           // shows the caret while a line is read
extern bool ControlClickedFlag;           // reset by WAITINPUT
extern int32_t WaitKeyResult;             // %KEY: key taken by the last wait
extern bool WaitingForInput;              // WAITINPUT, WAITEND or TRACKMENU waits

// User messages: entries 1..UserMessageCount of (message number, answer).
constexpr int UserMessageMax = 500;
struct TUserMessageEntry {
  int32_t Message = 0;
  int32_t Answer = 0;
};
extern TUserMessageEntry UserMessageTable[UserMessageMax + 1];
extern int32_t UserMessageCount;
// The user message last taken off the queue by FetchUserMessage.
extern HWND UserMsgWindow;
extern int32_t UserMsgMessage, UserMsgWParam, UserMsgLParam;
// Takes the oldest received user message into UserMsg...; true when
// UserMsgMessage is then above 0 (the last one stays when the queue is empty).
bool FetchUserMessage();

// Question asked before the main window closes; empty closes at once.
extern std::string CloseMsgText, CloseMsgCaption;

// Tooltips made by CREATE.TOOLTIP; mouse messages are relayed to all of them
// while LastTooltip is not 0.
extern std::vector<HWND> TooltipWindows;
extern HWND LastTooltip;

// CLICKED(handle): 1 when the control's id is not 0 and equals LastCommandId
// or NotifyClickId, else 0. ITEMID(handle): the control's id.
int32_t ControlClicked(HWND control);
int32_t ControlItemId(HWND control);

// The waits of the window statements: the last message and the focus window
// they recorded (%LASTMESSAGE, &LASTFOCUS).
extern int32_t LastWaitMessage;
extern int32_t LastWaitFocus;
