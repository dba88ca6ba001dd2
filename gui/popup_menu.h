// The context menu a program builds with the menu statements and shows with
// TRACKMENU.
#pragma once
#include <windows.h>

#include <cstdint>

extern HMENU PopupMenu;     // the menu being filled; TRACKMENU shows and destroys it
extern HMENU SavedMenuBar;  // the menu bar as CREATEMENU found it; TRACKMENU puts it back

// Shows PopupMenu at the screen point and returns the chosen command, 0 when
// the menu was closed without a choice or there is none. Destroys the menu,
// puts the menu bar back, repaints the main window and pumps messages
// (unless FASTMODE is on); %MENUITEM then reports the choice.
int32_t TrackPopupMenuAt(POINT screen);
