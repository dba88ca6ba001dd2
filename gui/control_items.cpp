// The item functions of list boxes, combo boxes, list views, edit fields and
// the internal string list (handle 0): counting, reading, inserting,
// replacing, deleting and selecting entries, each by the kind of control
// the handle names.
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
#include "gui/list_control_fill.h"
#include "gui/list_view_access.h"
#include "gui/string_list.h"

namespace {

// Carries out a program's item functions on whatever control a handle names. Each function reads
// its arguments in the order they are written, and most then let KindOfControl choose the window
// message, list-view helper or string-list call that does the work. Where such a choice finds no
// fitting kind, RaiseWrongWindowKind is called, and the function still leaves its starting result,
// -1 or the empty text. List-view rows travel as one text whose fields are separated by the
// LISTDEL setting, for inserting, replacing and reading alike.
constexpr int ControlTextChars = 32767;

// The ANSI form of SendMessage, matching the program's texts. It returns only when the window has
// handled the message, which lets callers pass pointers to local buffers and structures.
LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessageA(window, message, wParam, lParam);
}

// The pointer belongs to the string, so the string has to outlive the message and stay unchanged
// meanwhile. The receiving control sees the text up to its first zero byte.
LPARAM TextParam(const std::string& text) { return reinterpret_cast<LPARAM>(text.c_str()); }

// Inserts a row before `index` (-1: at the end) and writes its fields.
int32_t InsertListViewRow(HWND view, int32_t index, const std::string& row) {
  TListViewAccess access(view);
  // The end is given as an index past the last row: with 3 rows the value is 4. The fields are
  // therefore written to the row InsertItem returns, not to this index.
  if (index == -1) index = static_cast<int32_t>(Send(view, LVM_GETITEMCOUNT)) + 1;
  // The row is created with its first field alone; WriteListViewFields then gets the whole text,
  // and is skipped when the insertion failed.
  const int32_t r = access.InsertItem(index, GetField(row, Settings.ListDel, 1));
  if (r >= 0) WriteListViewFields(access, r, row, Settings.ListDel);
  return r;
}

int32_t ItemCount(HWND control, ControlKind kind) {
  switch (kind) {
    case ControlKind::ListBox: return static_cast<int32_t>(Send(control, LB_GETCOUNT));
    case ControlKind::ComboBox: return static_cast<int32_t>(Send(control, CB_GETCOUNT));
    case ControlKind::ListView: return static_cast<int32_t>(Send(control, LVM_GETITEMCOUNT));
    case ControlKind::Edit:
    // An edit field counts lines, not entries, and reports 1 even when it is empty.
    case ControlKind::RichEdit: return static_cast<int32_t>(Send(control, EM_GETLINECOUNT));
    default: return 0;
  }
}

int32_t SelectInListView(HWND view, int32_t start, const std::string& text) {
  TListViewAccess access(view);
  // With an empty text, start is itself the row to select and is returned without a check that
  // such a row exists.
  const int32_t index = text.empty() ? start : access.FindItem(start, text);
  if (index >= 0) {
    access.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED,
                        LVIS_SELECTED | LVIS_FOCUSED | LVIS_DROPHILITED);
    // Only a single-selection list is scrolled to the row; a list with multiple selection keeps
    // its scroll position here.
    if (GetWindowLongA(view, GWL_STYLE) & LVS_SINGLESEL) Send(view, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
  }
  // A visible list view takes the keyboard focus even when no row was found.
  if (IsWindowVisible(view)) SetFocus(view);
  return index;
}

}  // namespace

// GETCHECK(button): 0 unchecked, 1 checked, 2 indeterminate.
void FnGetCheck(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND button = ReadWindowArg(call, ')');
  // The kind of window is not checked here: the message goes to whatever the handle names, and its
  // answer is the result.
  SetIntResult(static_cast<int32_t>(Send(button, BM_GETCHECK)));
}

// GETTEXT$(window [, item [, subitem]]): an item's text in tree views, tab
// controls and list views, the window text of any other window.
void FnGetText(TFunctionCall& call) {
  call.FunctionFound = true;
  // Whether more arguments follow has to be known before the handle is read, because the reader is
  // told which character ends the argument: a comma or the closing bracket. The same holds for the
  // item and subitem below.
  const bool withItem = MoreArguments();
  const int64_t handle = ReadInt64Arg(call, withItem ? ',' : ')');
  int32_t item = 0, subitem = 0;
  if (withItem) {
    const bool withSub = MoreArguments();
    item = ReadIntArg(call, withSub ? ',' : ')');
    if (withSub) subitem = ReadIntArg(call, ')');
  }
  HWND window = WindowFromValue(handle);
  std::string text;
  switch (KindOfControl(handle)) {
    case ControlKind::TreeView: {
      // For a tree view the item is an item handle, not a position, so 0 or less names nothing and
      // the text stays empty.
      if (item <= 0) break;
      // The buffer is one character longer than the size given to the control and starts zeroed,
      // so a zero byte ends the text at any length.
      std::vector<char> buffer(ControlTextChars + 1, '\0');
      TVITEMA tv{};
      tv.mask = TVIF_TEXT;
      tv.hItem = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(item));
      tv.pszText = buffer.data();
      tv.cchTextMax = ControlTextChars;
      if (Send(window, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv))) text = buffer.data();
      break;
    }
    case ControlKind::TabControl: {
      std::vector<char> buffer(ControlTextChars + 1, '\0');
      TCITEMA tab{};
      tab.mask = TCIF_TEXT;
      tab.pszText = buffer.data();
      tab.cchTextMax = ControlTextChars;
      if (Send(window, TCM_GETITEMA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&tab))) text = buffer.data();
      break;
    }
    case ControlKind::ListView: {
      TListViewAccess access(window);
      // Subitem 0, the value when the argument is left out, is the first column.
      text = access.ItemText(item, subitem);
      break;
    }
    default: {
      const LRESULT length = Send(window, WM_GETTEXTLENGTH);
      if (length <= 0) break;
      std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
      const LRESULT got = Send(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
      // The length asked for beforehand may be larger than the text really is, so the count
      // actually copied decides: 10 announced and 8 copied give 8 characters. The limits keep a
      // negative or larger answer from reaching assign.
      text.assign(buffer.data(), static_cast<size_t>(std::max<LRESULT>(0, std::min(got, length))));
    }
  }
  SetTextResult(text);
}

// SELECTSTRING(control, start, text): selects the first entry after start
// that begins with the text (or the entry start itself when the text is
// empty); its index, -1 when none.
void FnSelectString(TFunctionCall& call) {
  call.FunctionFound = true;
  const int64_t handle = ReadInt64Arg(call, ',');
  const int32_t start = ReadIntArg(call, ',');
  const std::string text = ReadStringArg(call, ')');
  HWND control = WindowFromValue(handle);
  int32_t result = -1;
  switch (KindOfControl(handle)) {
    case ControlKind::ListView: result = SelectInListView(control, start, text); break;
    case ControlKind::ListBox:
      if (text.empty()) {
        // A start of -1 removes the selection, and the list box answers -1 for that as well, just
        // as for a bad index.
        result = static_cast<int32_t>(Send(control, LB_SETCURSEL, static_cast<WPARAM>(start)));
      } else if (GetWindowLongA(control, GWL_STYLE) & LBS_MULTIPLESEL) {
        // LB_SELECTSTRING does not work on multiple-selection boxes, so the entry is searched
        // first and then selected; entries already selected stay so. The search begins behind
        // start and wraps round to the top, and a start of -1 searches from the first entry.
        result = static_cast<int32_t>(Send(control, LB_FINDSTRING, static_cast<WPARAM>(start), TextParam(text)));
        if (result >= 0) Send(control, LB_SETSEL, TRUE, result);
      } else {
        result = static_cast<int32_t>(Send(control, LB_SELECTSTRING, static_cast<WPARAM>(start), TextParam(text)));
      }
      break;
    case ControlKind::ComboBox:
      result = text.empty() ? static_cast<int32_t>(Send(control, CB_SETCURSEL, static_cast<WPARAM>(start)))
                            : static_cast<int32_t>(Send(control, CB_SELECTSTRING, static_cast<WPARAM>(start), TextParam(text)));
      break;
    // Nothing is marked in the internal list: the result is start as given, or what the search
    // returns.
    case ControlKind::InternalList: result = text.empty() ? start : FindListItem(start, text); break;
    default: RaiseWrongWindowKind();
  }
  SetIntResult(result);
}

// REPLACESTRING(control, index, text).
void FnReplaceString(TFunctionCall& call) {
  call.FunctionFound = true;
  const int64_t handle = ReadInt64Arg(call, ',');
  const int32_t index = ReadIntArg(call, ',');
  const std::string text = ReadStringArg(call, ')');
  HWND control = WindowFromValue(handle);
  int32_t result = -1;
  switch (KindOfControl(handle)) {
    case ControlKind::ListBox:
      // List boxes have no message to change a text, so the entry is deleted and a new one put in
      // its place. The order matters: after the delete, the index of the last entry equals the
      // count, which is still a valid place to insert. The old entry's item data and selection are
      // lost.
      Send(control, LB_DELETESTRING, static_cast<WPARAM>(index));
      result = static_cast<int32_t>(Send(control, LB_INSERTSTRING, static_cast<WPARAM>(index), TextParam(text)));
      break;
    case ControlKind::ComboBox:
      Send(control, CB_DELETESTRING, static_cast<WPARAM>(index));
      result = static_cast<int32_t>(Send(control, CB_INSERTSTRING, static_cast<WPARAM>(index), TextParam(text)));
      break;
    case ControlKind::ListView: {
      // The item's index when it exists, else -1.
      TListViewAccess access(control);
      // The row is checked against the current count and rewritten in place, so it is not deleted
      // as in the two boxes above.
      if (index >= 0 && index < ItemCount(control, ControlKind::ListView)) {
        WriteListViewFields(access, index, text, Settings.ListDel);
        result = index;
      }
      break;
    }
    // The internal list answers 1 for success and 0 for failure, where the controls give an index
    // or a negative value.
    case ControlKind::InternalList: result = ReplaceListItem(index, text) ? 1 : 0; break;
    default: RaiseWrongWindowKind();
  }
  SetIntResult(result);
}

// INSERTSTRING(control, index, text).
void FnInsertString(TFunctionCall& call) {
  call.FunctionFound = true;
  const int64_t handle = ReadInt64Arg(call, ',');
  const int32_t index = ReadIntArg(call, ',');
  const std::string text = ReadStringArg(call, ')');
  HWND control = WindowFromValue(handle);
  int32_t result = -1;
  switch (KindOfControl(handle)) {
    case ControlKind::ListBox:
      // An index of -1 appends. Inserting by index does not sort, even in a box created with the
      // sort style; the combo box behaves the same way.
      result = static_cast<int32_t>(Send(control, LB_INSERTSTRING, static_cast<WPARAM>(index), TextParam(text)));
      break;
    case ControlKind::ComboBox:
      result = static_cast<int32_t>(Send(control, CB_INSERTSTRING, static_cast<WPARAM>(index), TextParam(text)));
      break;
    case ControlKind::ListView: result = InsertListViewRow(control, index, text); break;
    case ControlKind::InternalList: result = InsertListItem(index, text) ? 1 : 0; break;
    default: RaiseWrongWindowKind();
  }
  SetIntResult(result);
}

// ADDSTRING and ADDCHOICE(control, text): a row appended with the LISTDEL
// setting as field separator.
void FnAddString(TFunctionCall& call) {
  call.FunctionFound = true;
  const int64_t handle = ReadInt64Arg(call, ',');
  const std::string text = ReadStringArg(call, ')');
  // The handle is passed on as the program gave it, and the result is whatever AddItemToControl
  // returns.
  SetIntResult(AddItemToControl(handle, text, Settings.ListDel));
}

// GETSTRING$ and GETLINE$(control, index).
void FnGetLine(TFunctionCall& call) {
  call.FunctionFound = true;
  const int64_t handle = ReadInt64Arg(call, ',');
  const int32_t index = ReadIntArg(call, ')');
  HWND control = WindowFromValue(handle);
  std::string text;
  switch (KindOfControl(handle)) {
    case ControlKind::ListBox: text = ListBoxItem(control, false, index); break;
    case ControlKind::ComboBox: text = ListBoxItem(control, true, index); break;
    case ControlKind::ListView:
      // A negative row raises an error here, while a bad index in a list box or combo box just
      // gives the empty text.
      if (index < 0) {
        RaiseError(Err::BadFunctionValue, "");
      } else {
        TListViewAccess access(control);
        text = ListViewRowText(access, index, Settings.ListDel);
      }
      break;
    case ControlKind::Edit:
    case ControlKind::RichEdit: text = EditLine(control, index); break;
    case ControlKind::InternalList: text = GetListItem(index); break;
    default: RaiseWrongWindowKind();
  }
  SetTextResult(text);
}

// GETSTATE(control, index): a list box item's selection, a list view item's
// focus, selection, cut and drop-highlight bits.
void FnGetState(TFunctionCall& call) {
  call.FunctionFound = true;
  const int64_t handle = ReadInt64Arg(call, ',');
  const int32_t index = ReadIntArg(call, ')');
  HWND control = WindowFromValue(handle);
  int32_t result = -1;
  switch (KindOfControl(handle)) {
    // Above 0 when the entry is selected, 0 when it is not, -1 for a bad index.
    case ControlKind::ListBox: result = static_cast<int32_t>(Send(control, LB_GETSEL, static_cast<WPARAM>(index))); break;
    case ControlKind::ListView:
      // The answer is a sum of bits: focused 1, selected 2, cut 4, drop highlight 8. A row with
      // both focus and selection gives 3.
      result = static_cast<int32_t>(Send(control, LVM_GETITEMSTATE, static_cast<WPARAM>(index),
                                         LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED));
      break;
    default: RaiseWrongWindowKind();
  }
  SetIntResult(result);
}

// GETCURSEL(control): the selected entry; in a list view the focused item
// when it is selected; -1 when none.
void FnGetCurSel(TFunctionCall& call) {
  call.FunctionFound = true;
  const int64_t handle = ReadInt64Arg(call, ')');
  HWND control = WindowFromValue(handle);
  int32_t result = -1;
  switch (KindOfControl(handle)) {
    case ControlKind::ListBox: result = static_cast<int32_t>(Send(control, LB_GETCURSEL)); break;
    case ControlKind::ComboBox: result = static_cast<int32_t>(Send(control, CB_GETCURSEL)); break;
    case ControlKind::ListView: {
      // Starting at -1 makes the search include row 0. A row can hold the focus without being
      // selected, hence the second question; selected rows without the focus are not reported.
      const int32_t focused = static_cast<int32_t>(Send(control, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
      if (focused >= 0 && (Send(control, LVM_GETITEMSTATE, static_cast<WPARAM>(focused), LVIS_SELECTED) & LVIS_SELECTED))
        result = focused;
      break;
    }
    default: RaiseWrongWindowKind();
  }
  SetIntResult(result);
}

// Counts the selected entries. A list box answers only when it allows multiple selection; one with
// single selection returns -1, even with an entry selected. A list view gives its count in either
// mode.
void FnGetSelCount(TFunctionCall& call) {
  call.FunctionFound = true;
  const int64_t handle = ReadInt64Arg(call, ')');
  HWND control = WindowFromValue(handle);
  int32_t result = -1;
  switch (KindOfControl(handle)) {
    case ControlKind::ListBox: result = static_cast<int32_t>(Send(control, LB_GETSELCOUNT)); break;
    case ControlKind::ListView: result = static_cast<int32_t>(Send(control, LVM_GETSELECTEDCOUNT)); break;
    default: RaiseWrongWindowKind();
  }
  SetIntResult(result);
}

// GETCOUNT and GETLINECOUNT(control): entries, items, tree items, images or
// lines; the internal list's number of entries for handle 0.
void FnGetLineCount(TFunctionCall& call) {
  call.FunctionFound = true;
  const int64_t handle = ReadInt64Arg(call, ')');
  HWND control = WindowFromValue(handle);
  const ControlKind kind = KindOfControl(handle);
  int32_t result = -1;
  switch (kind) {
    // ListTop is the index of the last entry, so the count is one more: -1 gives 0 for an empty
    // list.
    case ControlKind::InternalList: result = ListTop + 1; break;
    case ControlKind::TreeView: result = static_cast<int32_t>(Send(control, TVM_GETCOUNT)); break;
    case ControlKind::ImageList:
      // An image list is not a window and takes no messages, so its count comes from a library
      // call on the handle.
      result = ImageList_GetImageCount(reinterpret_cast<HIMAGELIST>(static_cast<intptr_t>(static_cast<int32_t>(handle))));
      break;
    case ControlKind::ListBox:
    case ControlKind::ComboBox:
    case ControlKind::ListView:
    case ControlKind::Edit:
    case ControlKind::RichEdit: result = ItemCount(control, kind); break;
    default: RaiseWrongWindowKind();
  }
  SetIntResult(result);
}

// DELETESTRING and DELETECHOICE(control, index): the number of entries left,
// -1 when the delete fails.
void FnDeleteString(TFunctionCall& call) {
  call.FunctionFound = true;
  const int64_t handle = ReadInt64Arg(call, ',');
  const int32_t index = ReadIntArg(call, ')');
  HWND control = WindowFromValue(handle);
  int32_t result = -1;
  switch (KindOfControl(handle)) {
    // List box and combo box answer the delete with the number of entries left, so no second
    // message is needed. Later entries move up by one, so a program deleting several by index has
    // to go from the highest down.
    case ControlKind::ListBox: result = static_cast<int32_t>(Send(control, LB_DELETESTRING, static_cast<WPARAM>(index))); break;
    case ControlKind::ComboBox: result = static_cast<int32_t>(Send(control, CB_DELETESTRING, static_cast<WPARAM>(index))); break;
    case ControlKind::ListView:
      // A list view reports only success or failure, so the count is asked for afterwards.
      // Deleting the sole row gives 0, which stays distinct from the -1 of a failed delete.
      if (Send(control, LVM_DELETEITEM, static_cast<WPARAM>(index))) result = static_cast<int32_t>(Send(control, LVM_GETITEMCOUNT));
      break;
    // ListTop is read after the deletion has run, so the count no longer includes the deleted
    // entry.
    case ControlKind::InternalList: result = DeleteListItem(index) ? ListTop + 1 : -1; break;
    default: RaiseWrongWindowKind();
  }
  SetIntResult(result);
}
