// The context menu a program builds with the menu statements and shows with
// TRACKMENU.
#pragma once
#include <windows.h>

#include <cstdint>

#include "gui/menu_state.h"

// Shows PopupMenu at the screen point. With returnChoice the chosen command
// is returned (0 when the menu was closed without a choice or there is none)
// and %MENUITEM reports it; without, the choice reaches the main window as
// WM_COMMAND like a menu-bar item. Destroys the menu, puts the menu bar back,
// repaints the main window and pumps messages (unless FASTMODE is on).
int32_t TrackPopupMenuAt(POINT screen, bool returnChoice);
