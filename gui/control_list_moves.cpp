// MOVE.HANDLETOLIST and MOVE.LISTTOHANDLE: the whole content of an edit
// field, list box, combo box or list view copied to or from the internal
// string list.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "gui/control_helpers.h"
#include "gui/control_kinds.h"
#include "gui/list_view_access.h"
#include "gui/message_pump.h"
#include "gui/string_list.h"

namespace {

// A list-box or combo-box item as the internal list takes it: an item longer
// than a control text's 32,767 characters gives the empty text, as a read
// that fails does.
std::string BoxItemForList(HWND box, bool combo, int32_t index) {
  std::string item = ListBoxItem(box, combo, index);
  if (item.size() > 32767) item.clear();
  return item;
}

}  // namespace

// MOVE.HANDLETOLIST(control): appends every line or item to the internal
// list (not cleared first); the number of lines or items.
void FnMoveHandleToList(TFunctionCall& call) {
  call.FunctionFound = true;
  const int64_t handle = ReadInt64Arg(call, ')');
  HWND control = WindowFromValue(handle);
  const ControlKind kind = KindOfControl(handle);
  int32_t count = 0;
  switch (kind) {
    case ControlKind::Edit:
    case ControlKind::RichEdit: count = static_cast<int32_t>(SendMessageA(control, EM_GETLINECOUNT, 0, 0)); break;
    case ControlKind::ListBox: count = static_cast<int32_t>(SendMessageA(control, LB_GETCOUNT, 0, 0)); break;
    case ControlKind::ComboBox: count = static_cast<int32_t>(SendMessageA(control, CB_GETCOUNT, 0, 0)); break;
    case ControlKind::ListView: count = static_cast<int32_t>(SendMessageA(control, LVM_GETITEMCOUNT, 0, 0)); break;
    default: RaiseWrongWindowKind();
  }
  TListViewAccess* view = nullptr;
  if (kind == ControlKind::ListView) view = new TListViewAccess(control);
  for (int32_t i = 0; i < count; ++i) {
    std::string entry;
    if (IsEditKind(kind)) entry = EditLine(control, i);
    else if (kind == ControlKind::ListView) entry = ListViewRowText(*view, i, Settings.ListDel);
    else entry = BoxItemForList(control, kind == ControlKind::ComboBox, i);
    if (!AddListItem(entry)) RaiseError(Err::TooManyElements, "");
  }
  delete view;
  SetIntResult(count);
}

// MOVE.LISTTOHANDLE(control): the internal list becomes an edit field's text
// (lines joined by CR LF), or is appended to a list box, combo box or list
// view.
void FnMoveListToHandle(TFunctionCall& call) {
  call.FunctionFound = true;
  const int64_t handle = ReadInt64Arg(call, ')');
  HWND control = WindowFromValue(handle);
  const int32_t entries = ListTop + 1;
  int32_t result = 0;
  switch (KindOfControl(handle)) {
    case ControlKind::Edit:
    case ControlKind::RichEdit: {
      std::string text;
      for (int32_t i = 0; i < entries; ++i) {
        if (i > 0) text += "\r\n";
        text += ListItems[size_t(i)];
      }
      if (SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()))) result = entries;
      break;
    }
    case ControlKind::ListBox: {
      for (int32_t i = 0; i < entries; ++i)
        result = static_cast<int32_t>(SendMessageA(control, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ListItems[size_t(i)].c_str()))) + 1;
      break;
    }
    case ControlKind::ComboBox: {
      // The number of entries added: each is appended once.
      int32_t added = 0;
      for (int32_t i = 0; i < entries; ++i)
        if (SendMessageA(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ListItems[size_t(i)].c_str())) >= 0) ++added;
      result = added;
      break;
    }
    case ControlKind::ListView: {
      TListViewAccess view(control);
      for (int32_t i = 0; i < entries; ++i) {
        const std::string& row = ListItems[size_t(i)];
        const int32_t count = static_cast<int32_t>(SendMessageA(control, LVM_GETITEMCOUNT, 0, 0));
        const int32_t r = view.InsertItem(count, GetField(row, Settings.ListDel, 1));
        if (r >= 0) WriteListViewFields(view, r, row, Settings.ListDel);
        result = count + 1;
      }
      break;
    }
    default:
      for (int32_t i = 0; i < entries; ++i) RaiseWrongWindowKind();
  }
  if (!Settings.FastMode) PumpMessages();
  SetIntResult(result);
}
