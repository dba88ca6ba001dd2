// Command, notification, child-click and scroll-bar handling of the fixed
// window procedures: each turns a message into capture variables and input
// events.
#include <windows.h>

#include <algorithm>

#include "core/settings.h"
#include "gui/key_events.h"
#include "gui/window_capture.h"
#include "gui/window_procs.h"

namespace {

constexpr int32_t EventControlCode1 = 1;
constexpr int32_t EventEscape = 2;
constexpr int32_t EventDoubleClick = 3;
constexpr int32_t EventEnter = 13;
constexpr int32_t EventClick = 255;
constexpr WORD LeerMenuItemId = 32767;  // the "©" item of the menu "LEER"
constexpr int16_t LeerMenuItemReport = 255;

// Keeps the low 16 bits of each coordinate, so -1 is stored as 65535.
void StorePosition(int x, int y) {
  MouseX = static_cast<uint16_t>(x);
  MouseY = static_cast<uint16_t>(y);
}

}  // namespace

// A nonzero lParam is a control's window and marks a control notification; zero means a menu or an
// accelerator. Only the control branch sets LastCommandId, so a menu choice leaves the last
// clicked control in place.
void OnCommand(WPARAM wParam, LPARAM lParam) {
  const WORD id = LOWORD(wParam);
  if (lParam != 0) {
    // Notification code 2 becomes a key event only; the command variables keep their earlier
    // values.
    if (HIWORD(wParam) == 2) {
      StoreKeyEvent(EventDoubleClick);
    } else {
      // The sign tells controls from menu items in the one variable: control 101 is stored as
      // -101, menu item 101 as 101.
      LastMenuItem = static_cast<int16_t>(-static_cast<int32_t>(id));
      LastCommandId = id;
    }
    return;
  }
  // A menu choice discards the recorded mouse position and button states.
  MouseX = MouseY = 0;
  LeftButtonDown = RightButtonDown = false;
  LastMenuItem = id == LeerMenuItemId ? LeerMenuItemReport : static_cast<int16_t>(id);
}

// The Enter and Escape tests look at the low byte of wParam only, so a menu
// id such as 257 counts as Enter.
void OnDialogCommand(DialogCommandStyle style, WPARAM wParam, LPARAM lParam) {
  const WORD low = LOWORD(wParam), high = HIWORD(wParam);
  const int lowByte = static_cast<int>(wParam & 0xFF);
  // Recorded ahead of the tests below because several of them return early; with MessageMode at 0,
  // only the paths that reach OnCommand store the id.
  if (Settings.MessageMode > 0) {
    LastMenuItem = static_cast<int16_t>(-static_cast<int32_t>(low));
    LastCommandId = low;
  }
  if (lParam == 0 && high == 0 && lowByte == IDOK) {
    StoreKeyEvent(EventEnter);
    // Enter moves the focus on to the next sibling of the focused window.
    SetFocus(GetWindow(GetFocus(), GW_HWNDNEXT));
    return;
  }
  if (lParam == 0 && high == 0 && lowByte == IDCANCEL) {
    SetFocus(nullptr);
    StoreKeyEvent(EventEscape);
    return;
  }
  // Outside MainDialogMode this takes every code 0 command with a nonzero id that was not Enter or
  // Escape, from menus as well as controls. For a menu lParam is 0, so SetFocus removes the focus.
  // Only ProgramDialog also records the command through OnCommand.
  if (style != DialogCommandStyle::MainDialogMode && high == 0 && low != 0) {
    SetFocus(reinterpret_cast<HWND>(lParam));
    StoreKeyEvent(EventClick);
    if (style == DialogCommandStyle::ProgramDialog) OnCommand(wParam, lParam);
    return;
  }
  // Code 1 is an accelerator only when lParam is 0, so this test has to come before the plain test
  // for 1, which handles controls.
  if (lParam == 0 && high == 1) {
    OnCommand(wParam, lParam);  // an accelerator
  } else if (high == 1) {
    StoreKeyEvent(EventControlCode1);
  } else if (high == 2) {
    StoreKeyEvent(EventDoubleClick);
  } else if (style == DialogCommandStyle::MainDialogMode && high == 0 && lParam != 0) {
    SetFocus(reinterpret_cast<HWND>(lParam));
    StoreKeyEvent(EventClick);
    OnCommand(wParam, lParam);
  } else if (style == DialogCommandStyle::MainDialogMode && high == 0) {
    OnCommand(wParam, lParam);  // a menu
  }
}

void OnNotify(HWND window, WPARAM wParam, LPARAM lParam) {
  const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
  // For WM_NOTIFY, wParam is the id of the sending control; both variables become null when the
  // window has no child with that id.
  NotifySourceWindow = NotifyControlWindow = GetDlgItem(window, static_cast<int>(wParam));
  NotifyCode = header ? static_cast<int32_t>(header->code) : 0;
  // The id is kept apart from NotifyCode, so later notifications of other kinds do not erase the
  // click that ControlClicked looks for.
  if (NotifyCode == -2 || NotifyCode == -5) NotifyClickId = static_cast<int32_t>(wParam);
  // Clicks and the other common notifications from -10 up, and the tab
  // control's selection changes, are always worth reporting.
  if (Settings.MessageMode > 1 || NotifyCode >= -10 || NotifyCode == -550 || NotifyCode == -551 ||
      NotifyCode == -552)
    NotifyFlag = true;
}

void OnParentNotify(WPARAM event, int x, int y) {
  ParentNotifyEvent = static_cast<int32_t>(event);
  // A press of one button clears the state of the other, so the left and right flags are not both
  // set by this function. Other events change only ParentNotifyEvent.
  if (event == WM_LBUTTONDOWN) {
    ChildLeftClicked = LeftButtonDown = true;
    ChildRightClicked = RightButtonDown = false;
    StorePosition(x, y);
  } else if (event == WM_RBUTTONDOWN) {
    ChildRightClicked = RightButtonDown = true;
    ChildLeftClicked = LeftButtonDown = false;
    StorePosition(x, y);
  }
}

void OnDialogParentNotify(WPARAM wParam, int x, int y) {
  // For some events the high word carries the child's id, so only the low word is compared.
  const WORD event = LOWORD(wParam);
  ParentNotifyEvent = event;
  if (event == WM_LBUTTONDOWN) {
    // Room for three characters and the terminator is enough, as only the first is tested. If no
    // window has the focus, the buffer stays zeroed and the position is not stored.
    char className[4] = {};
    GetClassNameA(GetFocus(), className, sizeof className);
    if (className[0] == 'S') StorePosition(x, y);
  } else if (event == WM_RBUTTONDOWN) {
    SetFocus(nullptr);
    ChildRightClicked = RightButtonDown = true;
    ChildLeftClicked = LeftButtonDown = false;
    StorePosition(x, y);
  }
}

void HandleScrollBarControl(HWND scrollBar, int code, int position) {
  int low = 0, high = 0;
  GetScrollRange(scrollBar, SB_CTL, &low, &high);
  const int current = GetScrollPos(scrollBar, SB_CTL);
  // A page is a tenth of the range but at least 1: a range of 0 to 100 gives 101 / 10 = 10, while
  // 0 to 5 gives 0, raised to 1 so that paging still moves.
  const int page = std::max(1, (high - low + 1) / 10);
  int next = current;
  switch (code) {
    case SB_LINEUP: if (current > low) next = current - 1; break;
    case SB_LINEDOWN: if (current < high) next = current + 1; break;
    case SB_PAGEUP: next = current - page; break;
    case SB_PAGEDOWN: next = current + page; break;
    case SB_THUMBPOSITION:
    // The thumb position is taken as an unsigned 16-bit value, so 40000 stays 40000 even if it
    // arrives sign-extended as -25536.
    case SB_THUMBTRACK: next = static_cast<uint16_t>(position); break;
    case SB_TOP: next = low; break;
    case SB_BOTTOM: next = high; break;
    // Other codes, such as SB_ENDSCROLL, leave the scroll bar where it is.
    default: return;
  }
  SetScrollPos(scrollBar, SB_CTL, next, TRUE);
}
