// The state the menu statements keep between statements: the menu being
// filled, the stack of open submenus, and the table of owner-drawn items that
// the window procedures measure and draw.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// One owner-drawn item: what it shows. An item's data value is the 0-based
// index of its entry.
struct MenuItem {
  std::string Caption;
  int64_t Icon = 0;        // icon handle; 0 none
  int32_t TextColor = 0;   // COLORREF; -1 the system colour
  int32_t BackColor = 0;
  int32_t BorderColor = 0;
  int64_t Font = 0;        // font handle; 0 the system's menu font
  int32_t IconSize = 0;
  int32_t IconMode = 0;
};

constexpr int MaxSubMenuDepth = 10;

extern HMENU PopupMenu;      // the menu APPENDMENU, SEPARATOR and SUBPOPUP fill
extern HMENU SavedMenuBar;   // the menu bar as CREATEMENU found it
extern uint8_t SubMenuDepth;  // open SUBPOPUPs
extern HMENU SubMenuStack[MaxSubMenuDepth + 1];  // entries 1..SubMenuDepth
// Never shrinks: entries stay when their menu is destroyed.
extern std::vector<MenuItem> OwnerDrawItems;

// Appends an entry for a new owner-drawn item with its caption and icon and
// the text colour and font of the MENU... settings; returns its index.
int32_t AddOwnerDrawItem(const std::string& caption, int64_t icon);
// The entry of an item's data value, or null when there is none.
const MenuItem* FindOwnerDrawItem(ULONG_PTR data);
