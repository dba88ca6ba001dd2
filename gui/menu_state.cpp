// The menu statements' state and the table of owner-drawn items.
#include "gui/menu_state.h"

#include "core/settings.h"

HMENU PopupMenu = nullptr;
HMENU SavedMenuBar = nullptr;
uint8_t SubMenuDepth = 0;
HMENU SubMenuStack[MaxSubMenuDepth + 1] = {};
std::vector<MenuItem> OwnerDrawItems;

int32_t AddOwnerDrawItem(const std::string& caption, int64_t icon) {
  MenuItem item;
  item.Caption = caption;
  item.Icon = icon;
  // Text colour and font are fixed at this moment; later changes of the settings affect only items
  // added afterwards.
  item.TextColor = MenuStyle.TextColor;
  item.Font = MenuStyle.Font;
  OwnerDrawItems.push_back(item);
  return static_cast<int32_t>(OwnerDrawItems.size() - 1);
}

// The pointer holds only until the next AddOwnerDrawItem, which may move the entries.
const MenuItem* FindOwnerDrawItem(ULONG_PTR data) {
  if (data >= OwnerDrawItems.size()) return nullptr;
  return &OwnerDrawItems[data];
}
