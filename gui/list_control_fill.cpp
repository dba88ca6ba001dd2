// Rows into list views, list boxes, combo boxes and the internal list; the
// grid control.
#include "gui/common_controls.h"
#include "gui/list_control_fill.h"

#include <commctrl.h>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/function_args.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "gui/control_helpers.h"
#include "gui/handle_helpers.h"
#include "gui/list_view_access.h"
#include "gui/list_view_rows.h"
#include "gui/message_pump.h"
#include "gui/string_list.h"

// Routes a row by the kind of control and builds the grid that such rows can fill. A list view
// takes two steps, an insert with the first field and then a write of the fields at the index the
// insert gave; the other targets take the row uncut in one call. A grid is created first and gets
// its columns afterwards, since they are set through its window handle.
int32_t AddItemToControl(int64_t control, const std::string& row, const std::string& separator) {
  if (control == 0) return AddListItem(row) ? 1 : 0;
  HWND window = WindowFromValue(control);
  if (IsHandleKind(control, "SYSLISTVIEW32")) {
    TListViewAccess view(window);
    const int32_t count = static_cast<int32_t>(SendMessageA(window, LVM_GETITEMCOUNT, 0, 0));
    // Asks for the end, but a sorted view may place the row elsewhere: with 5 rows count is 5, yet
    // the answer can be 2. The fields must go to the returned index.
    const int32_t index = view.InsertItem(count, GetField(row, separator, 1));
    if (index >= 0) WriteListViewFields(view, index, row, separator);
    return index;
  }
  if (IsHandleKind(control, "LISTBOX"))
    return static_cast<int32_t>(SendMessageA(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str())));
  if (IsHandleKind(control, "COMBOBOX"))
    return static_cast<int32_t>(SendMessageA(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str())));
  RaiseWrongWindowKind();
  return -1;
}

HWND CreateGridBox(HWND parent, const std::string& definition, int32_t flags, int32_t id, int x,
                   int y, int w, int h) {
  PrepareWindowClasses();
  DWORD style = 0x50018009;
  // A list view allows multiple selection unless this style is set, so it is added when bit 1 is
  // clear. Flags 3 gives a sorted grid with multiple selection.
  if (!(flags & 2)) style |= LVS_SINGLESEL;
  if (flags & 1) style |= LVS_SORTASCENDING;
  // For a child window the menu parameter carries the control id.
  HWND grid = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "", style, x, y, w, h, parent,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                              GetModuleHandleA(nullptr), nullptr);
  if (!grid) return nullptr;
  SendMessageA(grid, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
               LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES);
  SetListViewColumns(WindowValue(grid), definition);
  return grid;
}

// CREATE.GRIDBOX(parent, columns, flags, x, y, width, height).
void FnCreateGridBox(TFunctionCall& call) {
  call.FunctionFound = true;
  // Each read consumes the next argument, so the reads stand as separate statements in parameter
  // order; inside one call's argument list C++ would not fix their order.
  HWND parent = ReadWindowArg(call, ',');
  const std::string definition = ReadStringArg(call, ',');
  const int32_t flags = ReadIntArg(call, ',');
  const int x = ReadIntArg(call, ',');
  const int y = ReadIntArg(call, ',');
  const int w = ReadIntArg(call, ',');
  const int h = ReadIntArg(call, ')');
  HWND grid = CreateGridBox(parent, definition, flags, TakeControlId(), x, y, w, h);
  if (!Settings.FastMode) PumpMessages();
  SetWindowResult(grid);
}
