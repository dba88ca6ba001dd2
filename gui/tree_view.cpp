// CREATE.TREEVIEW and the TREEVIEW family: tree view controls whose items the
// program names by their item handles, with an image per item and a
// parameter of the program's own. Item handles and parameters keep all 64
// bits.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "gui/common_controls.h"
#include "gui/control_values.h"
#include "gui/drawing_state.h"
#include "gui/main_window.h"

namespace {

constexpr DWORD TreeViewStyle = WS_CHILD | WS_VISIBLE | TVS_SHOWSELALWAYS | TVS_LINESATROOT |
                                TVS_HASLINES | TVS_HASBUTTONS;
static_assert(TreeViewStyle == 0x50000027);
constexpr UINT InsertMask =
    TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
static_assert(InsertMask == 0x67);

HTREEITEM ItemFromValue(int64_t value) { return PointerFromValue<HTREEITEM>(value); }

// The tree and the item of a member's first two arguments.
struct TTreeItemArgs {
  HWND Tree;
  HTREEITEM Item;
};

TTreeItemArgs ReadTreeAndItem(TFunctionCall& call, char terminator) {
  HWND tree = WindowFromValue(ReadInt64Arg(call, ','));
  return {tree, ItemFromValue(ReadInt64Arg(call, terminator))};
}

// TVM_SETITEMA with the fields the mask names.
LRESULT SetItem(HWND tree, TVITEMA& item) {
  return SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

}  // namespace

// CREATE.TREEVIEW(parent, image list, x, y, width, height).
void FnCreateTreeView(TFunctionCall& call) {
  PrepareWindowClasses();
  call.FunctionFound = true;
  HWND parent = WindowFromValue(ReadInt64Arg(call, ','));
  HIMAGELIST images = PointerFromValue<HIMAGELIST>(ReadInt64Arg(call, ','));
  const int32_t x = ReadIntArg(call, ','), y = ReadIntArg(call, ',');
  const int32_t width = ReadIntArg(call, ','), height = ReadIntArg(call, ')');
  HWND tree = CreateWindowExA(WS_EX_CLIENTEDGE, WC_TREEVIEWA, "", TreeViewStyle, x, y, width,
                              height, parent, reinterpret_cast<HMENU>(intptr_t(ControlIdCounter)),
                              GetModuleHandleA(nullptr), nullptr);
  if (images) SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
  ++ControlIdCounter;
  if (UseDialogFont) {
    SendMessageA(tree, WM_SETFONT, reinterpret_cast<WPARAM>(GdiHandle<HFONT>(DialogFont)), 0);
  }
  ShowWindow(tree, SW_SHOWNORMAL);
  SetInt64Result(ValueOf(tree));
}

// TREEVIEW.INSERTITEM(tree, parent item, image, text): the new item, the last
// child of its parent (0: the root level); 0 on failure.
void FnTreeViewInsertItem(TFunctionCall& call) {
  call.FunctionFound = true;
  const TTreeItemArgs at = ReadTreeAndItem(call, ',');
  const int32_t image = ReadIntArg(call, ',');
  std::string text = ReadStringArg(call, ')');
  TVINSERTSTRUCTA insert = {};
  insert.hParent = at.Item;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = InsertMask;
  insert.item.pszText = text.data();
  insert.item.iImage = image;
  insert.item.iSelectedImage = image;
  insert.item.lParam = 0;
  insert.item.cChildren = 0;
  const LRESULT item = SendMessageA(at.Tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert));
  SetInt64Result(item);
}

// TREEVIEW.DELETEITEM(tree, item).
void FnTreeViewDeleteItem(TFunctionCall& call) {
  call.FunctionFound = true;
  const TTreeItemArgs at = ReadTreeAndItem(call, ')');
  SetInt64Result(SendMessageA(at.Tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(at.Item)));
}

// TREEVIEW.SETCHILDREN(tree, item, count): 1 shows an expand button before
// any child exists.
void FnTreeViewSetChildren(TFunctionCall& call) {
  call.FunctionFound = true;
  const TTreeItemArgs at = ReadTreeAndItem(call, ',');
  TVITEMA item = {};
  item.mask = TVIF_CHILDREN;
  item.hItem = at.Item;
  item.cChildren = ReadIntArg(call, ')');
  SetIntResult(int32_t(SetItem(at.Tree, item)));
}

// TREEVIEW.GETPARENT(tree, item): 0 at the root level.
void FnTreeViewGetParent(TFunctionCall& call) {
  call.FunctionFound = true;
  const TTreeItemArgs at = ReadTreeAndItem(call, ')');
  SetInt64Result(
      SendMessageA(at.Tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(at.Item)));
}

// TREEVIEW.EXPAND(tree, item, action): 1 collapse, 2 expand, 3 toggle.
void FnTreeViewExpand(TFunctionCall& call) {
  call.FunctionFound = true;
  const TTreeItemArgs at = ReadTreeAndItem(call, ',');
  const int32_t action = ReadIntArg(call, ')');
  SetIntResult(int32_t(
      SendMessageA(at.Tree, TVM_EXPAND, WPARAM(UINT(action)), reinterpret_cast<LPARAM>(at.Item))));
}

// TREEVIEW.SELECT(tree, item).
void FnTreeViewSelect(TFunctionCall& call) {
  call.FunctionFound = true;
  const TTreeItemArgs at = ReadTreeAndItem(call, ')');
  SetIntResult(int32_t(
      SendMessageA(at.Tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(at.Item))));
}

// TREEVIEW.GETSELECTED(tree): 0 when nothing is selected.
void FnTreeViewGetSelected(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND tree = WindowFromValue(ReadInt64Arg(call, ')'));
  SetInt64Result(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
}

// TREEVIEW.SETITEMIMAGE(tree, item, image): the image shown selected or not.
void FnTreeViewSetItemImage(TFunctionCall& call) {
  call.FunctionFound = true;
  const TTreeItemArgs at = ReadTreeAndItem(call, ',');
  TVITEMA item = {};
  item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  item.hItem = at.Item;
  item.iImage = item.iSelectedImage = ReadIntArg(call, ')');
  SetIntResult(int32_t(SetItem(at.Tree, item)));
}

// TREEVIEW.SETPARAM(tree, item, value).
void FnTreeViewSetParam(TFunctionCall& call) {
  call.FunctionFound = true;
  const TTreeItemArgs at = ReadTreeAndItem(call, ',');
  TVITEMA item = {};
  item.mask = TVIF_PARAM;
  item.hItem = at.Item;
  item.lParam = LPARAM(ReadInt64Arg(call, ')'));
  SetIntResult(int32_t(SetItem(at.Tree, item)));
}

// TREEVIEW.GETPARAM(tree, item): 0 when the item cannot be read.
void FnTreeViewGetParam(TFunctionCall& call) {
  call.FunctionFound = true;
  const TTreeItemArgs at = ReadTreeAndItem(call, ')');
  TVITEMA item = {};
  item.mask = TVIF_PARAM;
  item.hItem = at.Item;
  const bool read = SendMessageA(at.Tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) != 0;
  SetInt64Result(read ? int64_t(item.lParam) : 0);
}
