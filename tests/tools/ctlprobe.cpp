// Test DLL that programs call (EXTERNAL) to look into the controls they made:
// window styles, toolbar buttons with their texts and tooltips, tree items
// with their images, parameters and states, image-list pictures, interface
// reference counts, list-view columns, and posting a message or sending a
// notification as the shell, a user or a control would. It runs inside the
// program's process, so it reads the controls directly.
#include <windows.h>
#include <commctrl.h>
#include <unknwn.h>

#include <cstdint>
#include <cstdio>
#include <string>

#define TP_EXPORT extern "C" __declspec(dllexport)

namespace {

HWND AsWindow(int64_t value) {
  return reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(value)));
}

void WriteText(const char* file, const std::string& text) {
  if (FILE* f = std::fopen(file, "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

std::string Number(int64_t n) { return std::to_string(n); }

// One line per item: indentation by depth, text, image, selected image,
// parameter, child count, "+" when expanded, "*" when selected.
void DumpItems(HWND tree, HTREEITEM item, int depth, std::string& out) {
  for (; item; item = TreeView_GetNextSibling(tree, item)) {
    char text[260] = {};
    TVITEMA tv = {};
    tv.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN | TVIF_STATE;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    tv.stateMask = TVIS_EXPANDED | TVIS_SELECTED;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    out += std::string(size_t(depth) * 2, ' ') + text + " " + Number(tv.iImage) + " " +
           Number(tv.iSelectedImage) + " " + Number(tv.lParam) + " " + Number(tv.cChildren);
    if (tv.state & TVIS_EXPANDED) out += " +";
    if (tv.state & TVIS_SELECTED) out += " *";
    out += "\n";
    DumpItems(tree, TreeView_GetChild(tree, item), depth + 1, out);
  }
}

}  // namespace

TP_EXPORT int32_t TpStyle(int64_t window) { return GetWindowLongA(AsWindow(window), GWL_STYLE); }
TP_EXPORT int32_t TpExStyle(int64_t window) {
  return GetWindowLongA(AsWindow(window), GWL_EXSTYLE);
}
TP_EXPORT int32_t TpId(int64_t window) { return GetDlgCtrlID(AsWindow(window)); }

// The window's class name into the file.
TP_EXPORT int32_t TpClass(int64_t window, const char* file) {
  char name[256] = {};
  GetClassNameA(AsWindow(window), name, sizeof name);
  WriteText(file, name);
  return 1;
}

TP_EXPORT int32_t TpPost(int64_t window, int32_t message, int64_t wParam, int64_t lParam) {
  return PostMessageA(AsWindow(window), UINT(message), WPARAM(wParam), LPARAM(lParam));
}

// The references the object has besides the probe's own short one.
TP_EXPORT int32_t TpRefs(int64_t pointer) {
  IUnknown* object = reinterpret_cast<IUnknown*>(static_cast<intptr_t>(pointer));
  object->AddRef();
  return int32_t(object->Release());
}

// One line per toolbar button: position, image, command id, state, style,
// then "|" and its label and "|" and its tooltip.
TP_EXPORT int32_t TpDumpToolbar(int64_t window, const char* file) {
  HWND toolbar = AsWindow(window);
  HWND tips = reinterpret_cast<HWND>(SendMessageA(toolbar, TB_GETTOOLTIPS, 0, 0));
  const int count = int(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
  std::string out;
  for (int i = 0; i < count; ++i) {
    TBBUTTON button = {};
    SendMessageA(toolbar, TB_GETBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&button));
    char label[260] = {};
    if (SendMessageA(toolbar, TB_GETBUTTONTEXTA, WPARAM(button.idCommand),
                     reinterpret_cast<LPARAM>(label)) < 0) {
      label[0] = '\0';
    }
    char tip[260] = {};
    TTTOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.hwnd = toolbar;
    tool.uId = static_cast<UINT_PTR>(static_cast<intptr_t>(button.idCommand));
    tool.lpszText = tip;
    if (tips && button.idCommand != -1) {
      SendMessageA(tips, TTM_GETTEXTA, sizeof tip, reinterpret_cast<LPARAM>(&tool));
    }
    out += Number(i) + " " + Number(button.iBitmap) + " " + Number(button.idCommand) + " " +
           Number(button.fsState) + " " + Number(button.fsStyle) + " |" + label + "|" +
           (tool.lpszText ? tool.lpszText : "") + "\n";
  }
  WriteText(file, out);
  return count;
}

TP_EXPORT int32_t TpDumpTree(int64_t window, const char* file) {
  HWND tree = AsWindow(window);
  std::string out;
  DumpItems(tree, TreeView_GetRoot(tree), 0, out);
  WriteText(file, out);
  return int32_t(SendMessageA(tree, TVM_GETCOUNT, 0, 0));
}

TP_EXPORT int64_t TpTreeImageList(int64_t window) {
  return int64_t(SendMessageA(AsWindow(window), TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
}
TP_EXPORT int64_t TpToolbarImageList(int64_t window) {
  return int64_t(SendMessageA(AsWindow(window), TB_GETIMAGELIST, 0, 0));
}

TP_EXPORT int32_t TpImageCount(int64_t list) {
  return ImageList_GetImageCount(reinterpret_cast<HIMAGELIST>(static_cast<intptr_t>(list)));
}

// The colour at (x, y) of image `index` drawn on white.
TP_EXPORT int32_t TpImagePixel(int64_t list, int32_t index, int32_t x, int32_t y) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 64, 64);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all = {0, 0, 64, 64};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ImageList_Draw(reinterpret_cast<HIMAGELIST>(static_cast<intptr_t>(list)), index, dc, 0, 0,
                 ILD_NORMAL);
  const COLORREF colour = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return int32_t(colour);
}

// A shared system icon for the tests' tray icons and image lists.
TP_EXPORT int64_t TpSystemIcon(int32_t which) {
  return int64_t(reinterpret_cast<intptr_t>(
      LoadIconA(nullptr, which == 1 ? IDI_INFORMATION : IDI_APPLICATION)));
}

// A left click in the middle of the toolbar button at position `index`.
TP_EXPORT int32_t TpClickButton(int64_t window, int32_t index) {
  HWND toolbar = AsWindow(window);
  RECT r = {};
  if (!SendMessageA(toolbar, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r))) return 0;
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageA(toolbar, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(toolbar, WM_LBUTTONUP, 0, at);
  return 1;
}

namespace {
IUnknown* HeldControls[2] = {};
}

// Keeps a reference of the probe's own to the control hosted in an
// "AtlAxWin" window in slot 0 or 1; the control's reference count.
TP_EXPORT int32_t TpHoldControl(int32_t slot, int64_t window) {
  using GetControl = HRESULT(WINAPI*)(HWND, IUnknown**);
  HMODULE atl = GetModuleHandleA("atl.dll");
  auto get = atl ? reinterpret_cast<GetControl>(GetProcAddress(atl, "AtlAxGetControl")) : nullptr;
  if (!get || slot < 0 || slot > 1) return -1;
  IUnknown* control = nullptr;
  if (FAILED(get(AsWindow(window), &control)) || !control) return -1;
  HeldControls[slot] = control;
  return TpRefs(int64_t(reinterpret_cast<intptr_t>(control)));
}

TP_EXPORT int32_t TpHeldRefs(int32_t slot) {
  return TpRefs(int64_t(reinterpret_cast<intptr_t>(HeldControls[slot])));
}

TP_EXPORT int32_t TpDestroy(int64_t window) { return DestroyWindow(AsWindow(window)); }

// The toolbar's style as the toolbar itself reports it.
TP_EXPORT int32_t TpToolbarStyle(int64_t window) {
  return int32_t(SendMessageA(AsWindow(window), TB_GETSTYLE, 0, 0));
}

// One line per list-view column: "[title]", format and width.
TP_EXPORT int32_t TpDumpColumns(int64_t window, const char* file) {
  std::string out;
  for (int k = 0;; ++k) {
    char text[260] = {};
    LVCOLUMNA column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = sizeof text;
    if (!SendMessageA(AsWindow(window), LVM_GETCOLUMNA, WPARAM(k), reinterpret_cast<LPARAM>(&column))) break;
    out += "[" + std::string(text) + "] " + Number(column.fmt & LVCFMT_JUSTIFYMASK) + " " + Number(column.cx) + "\n";
  }
  WriteText(file, out);
  return 1;
}

// Sends the window a WM_NOTIFY from the control with this id and code, as a
// control reporting a click (NM_CLICK -2, NM_RCLICK -5) does.
TP_EXPORT int32_t TpNotify(int64_t window, int32_t id, int32_t code) {
  NMHDR header = {};
  header.hwndFrom = GetDlgItem(AsWindow(window), id);
  header.idFrom = UINT_PTR(id);
  header.code = UINT(code);
  return int32_t(SendMessageA(AsWindow(window), WM_NOTIFY, WPARAM(id), reinterpret_cast<LPARAM>(&header)));
}
