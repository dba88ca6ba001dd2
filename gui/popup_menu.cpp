// TRACKMENU: shows the context menu the program built, waits for the choice
// and returns it. While the menu is open F1 counts as the help key.
#include "gui/popup_menu.h"

#include <cstdint>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/settings.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "gui/main_window.h"
#include "gui/message_pump.h"
#include "gui/window_capture.h"

int32_t TrackPopupMenuAt(POINT screen, bool returnChoice) {
  int32_t command = 0;
  // Without a menu (none built yet, or the last one shown and destroyed
  // already) nothing is shown, and the menu bar record stays as it is: put
  // back without a CREATEMENU before, it would forget the window's menu bar.
  if (IsMenu(PopupMenu)) {
    const bool wasWaiting = WaitingForInput;
    WaitingForInput = true;
    const UINT flags = TPM_RIGHTBUTTON | (returnChoice ? TPM_RETURNCMD : 0);
    command = TrackPopupMenu(PopupMenu, flags, screen.x, screen.y, 0, MainWindow, nullptr);
    if (!returnChoice) command = 0;
    WaitingForInput = wasWaiting;
    DestroyMenu(PopupMenu);
    CurrentMenu = SavedMenuBar;
  }
  if (MainWindow) {
    InvalidateRect(MainWindow, nullptr, FALSE);
    UpdateWindow(MainWindow);
  }
  if (!Settings.FastMode) PumpMessages();
  if (returnChoice) LastMenuItem = static_cast<int16_t>(command & 0xFFFF);
  return command;
}

// TRACKMENU() at the mouse cursor, or TRACKMENU(x, y) at that point of the
// main window's client area.
void FnTrackMenu(TFunctionCall& call) {
  call.FunctionFound = true;
  POINT at = {};
  if (StatementArgs.empty() || Trim(StatementArgs) == ")") {
    StatementArgs.clear();
    GetCursorPos(&at);
  } else {
    at.x = ReadIntArg(call, ',');
    at.y = ReadIntArg(call, ')');
    ClientToScreen(MainWindow, &at);
  }
  SetIntResult(TrackPopupMenuAt(at, true));
}
