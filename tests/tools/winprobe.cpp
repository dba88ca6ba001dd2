// Test-only library that program tests load with USEDLL to read and drive
// their own windows from inside the process. Each Probe... function writes
// what it reads as one debug output line (so the test compares it with
// EXPECT-DEBUG) or returns it; handles pass as 32-bit integers.
//
//   ProbeWindow(window)           "window X Y W H style=HEX ex=HEX visible=N title=TEXT"
//   ProbeShowState(window)        "show iconic=N zoomed=N visible=N"
//   ProbeMenu(menu)               one line per item, a submenu's items after
//                                 "> " per level:
//                                 "item POS id=ID TYPES [checked] [grayed] TEXT"
//   ProbeMenuBar(window)          ProbeMenu of the window's menu bar
//   ProbeItemSize(window, menu, pos)  "itemsize W H" of an item's rectangle
//   ProbePixel(window, x, y)      the colour (0xBBGGRR) at a point of the
//                                 whole window (frame and menu bar included)
//   ProbeItemPixel(window, menu, pos, dx, dy)  the colour at (dx, dy) of a
//                                 menu item's rectangle; a negative offset
//                                 counts from the right or bottom edge
//   ProbeMeasure(window, data)    sends WM_MEASUREITEM for the owner-drawn
//                                 menu item with that data value:
//                                 "measure W H"
//   ProbePostLater(window, msg, w, l, ms)  posts the message from another
//                                 thread after ms milliseconds
//   ProbeSend(window, msg, w, l)  SendMessage; returns its answer
//   ProbeRichEdit(parent)         a rich edit control (RichEdit20A) that
//                                 scrolls vertically, or 0
//   ProbeChild(parent, class, style)  a visible child window of the class
//                                 (comctl32's classes included), 200 x 20
//   ProbeText(window)             "text TEXT": the window text
//   ProbeStatusText(bar, part)    "part N TEXT": a status bar part's text
//   ProbeIsEnabled(window)        1 when the window is enabled
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

void Line(const std::string& text) { OutputDebugStringA(text.c_str()); }

HWND W(int32_t value) { return reinterpret_cast<HWND>(static_cast<intptr_t>(value)); }

struct TPost {
  HWND Window;
  UINT Message;
  WPARAM WParam;
  LPARAM LParam;
  DWORD Delay;
};

DWORD WINAPI PostThread(void* argument) {
  TPost* post = static_cast<TPost*>(argument);
  Sleep(post->Delay);
  PostMessageA(post->Window, post->Message, post->WParam, post->LParam);
  delete post;
  return 0;
}

void DescribeMenu(HMENU menu, const std::string& indent) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    char text[256] = "";
    MENUITEMINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_DATA;
    info.dwTypeData = text;
    info.cch = sizeof(text) - 1;
    if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info)) continue;
    std::string line = indent + "item " + std::to_string(i);
    line += info.hSubMenu ? " popup" : " id=" + std::to_string(info.wID);
    if (info.fType & MFT_SEPARATOR) line += " separator";
    if (info.fType & MFT_OWNERDRAW) line += " ownerdraw data=" + std::to_string(info.dwItemData);
    if (info.fType & MFT_BITMAP) line += " bitmap";
    if (info.fState & MFS_CHECKED) line += " checked";
    // Systems differ on whether a separator counts as greyed.
    if ((info.fState & MFS_GRAYED) && !(info.fType & MFT_SEPARATOR)) line += " grayed";
    if (!(info.fType & (MFT_OWNERDRAW | MFT_SEPARATOR))) line += std::string(" ") + text;
    Line(line);
    if (info.hSubMenu) DescribeMenu(info.hSubMenu, indent + "> ");
  }
}

}  // namespace

extern "C" {

__declspec(dllexport) int32_t WINAPI ProbeWindow(int32_t window) {
  HWND w = W(window);
  RECT r = {};
  GetWindowRect(w, &r);
  char title[512] = "";
  GetWindowTextA(w, title, sizeof(title));
  char line[800];
  std::snprintf(line, sizeof(line), "window %ld %ld %ld %ld style=%08lX ex=%08lX visible=%d title=%s", r.left,
                r.top, r.right - r.left, r.bottom - r.top, static_cast<unsigned long>(GetWindowLongA(w, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongA(w, GWL_EXSTYLE)), IsWindowVisible(w) ? 1 : 0, title);
  Line(line);
  return 0;
}

__declspec(dllexport) int32_t WINAPI ProbeShowState(int32_t window) {
  HWND w = W(window);
  Line("show iconic=" + std::to_string(IsIconic(w) ? 1 : 0) + " zoomed=" + std::to_string(IsZoomed(w) ? 1 : 0) +
       " visible=" + std::to_string(IsWindowVisible(w) ? 1 : 0));
  return 0;
}

__declspec(dllexport) int32_t WINAPI ProbeMenu(int32_t menu) {
  HMENU m = reinterpret_cast<HMENU>(static_cast<intptr_t>(menu));
  if (!IsMenu(m)) {
    Line("no menu");
    return 0;
  }
  DescribeMenu(m, "");
  return GetMenuItemCount(m);
}

__declspec(dllexport) int32_t WINAPI ProbeMenuBar(int32_t window) {
  return ProbeMenu(static_cast<int32_t>(reinterpret_cast<intptr_t>(GetMenu(W(window)))));
}

__declspec(dllexport) int32_t WINAPI ProbeItemSize(int32_t window, int32_t menu, int32_t pos) {
  RECT r = {};
  GetMenuItemRect(W(window), reinterpret_cast<HMENU>(static_cast<intptr_t>(menu)), static_cast<UINT>(pos), &r);
  Line("itemsize " + std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top));
  return r.bottom - r.top;
}

__declspec(dllexport) int32_t WINAPI ProbePixel(int32_t window, int32_t x, int32_t y) {
  HDC dc = GetWindowDC(W(window));
  const COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(W(window), dc);
  return static_cast<int32_t>(colour);
}

__declspec(dllexport) int32_t WINAPI ProbeItemPixel(int32_t window, int32_t menu, int32_t pos, int32_t dx,
                                                     int32_t dy) {
  RECT item = {}, frame = {};
  GetMenuItemRect(W(window), reinterpret_cast<HMENU>(static_cast<intptr_t>(menu)), static_cast<UINT>(pos), &item);
  GetWindowRect(W(window), &frame);
  const int x = item.left - frame.left + (dx < 0 ? item.right - item.left + dx : dx);
  const int y = item.top - frame.top + (dy < 0 ? item.bottom - item.top + dy : dy);
  return ProbePixel(window, x, y);
}

__declspec(dllexport) int32_t WINAPI ProbeMeasure(int32_t window, int32_t data) {
  MEASUREITEMSTRUCT m = {};
  m.CtlType = ODT_MENU;
  m.itemData = static_cast<ULONG_PTR>(data);
  SendMessageA(W(window), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&m));
  Line("measure " + std::to_string(m.itemWidth) + " " + std::to_string(m.itemHeight));
  return static_cast<int32_t>(m.itemHeight);
}

__declspec(dllexport) int32_t WINAPI ProbePostLater(int32_t window, int32_t message, int32_t wParam,
                                                     int32_t lParam, int32_t delay) {
  TPost* post = new TPost{W(window), static_cast<UINT>(message), static_cast<WPARAM>(static_cast<uint32_t>(wParam)),
                          static_cast<LPARAM>(lParam), static_cast<DWORD>(delay)};
  HANDLE thread = CreateThread(nullptr, 0, PostThread, post, 0, nullptr);
  if (!thread) return 0;
  CloseHandle(thread);
  return 1;
}

__declspec(dllexport) int32_t WINAPI ProbeSend(int32_t window, int32_t message, int32_t wParam, int32_t lParam) {
  return static_cast<int32_t>(SendMessageA(W(window), static_cast<UINT>(message),
                                           static_cast<WPARAM>(static_cast<uint32_t>(wParam)),
                                           static_cast<LPARAM>(lParam)));
}

__declspec(dllexport) int32_t WINAPI ProbeRichEdit(int32_t parent) {
  LoadLibraryA("riched20.dll");
  HWND edit = CreateWindowExA(0, "RichEdit20A", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0,
                              300, 200,
                              W(parent), nullptr, GetModuleHandleA(nullptr), nullptr);
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(edit));
}

__declspec(dllexport) int32_t WINAPI ProbeChild(int32_t parent, const char* className, int32_t style) {
  HWND child = CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | static_cast<DWORD>(style), 0, 0, 200, 20,
                               W(parent), nullptr, GetModuleHandleA(nullptr), nullptr);
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(child));
}

__declspec(dllexport) int32_t WINAPI ProbeText(int32_t window) {
  char text[512] = "";
  GetWindowTextA(W(window), text, sizeof(text));
  Line(std::string("text ") + text);
  return 0;
}

__declspec(dllexport) int32_t WINAPI ProbeStatusText(int32_t bar, int32_t part) {
  char text[512] = "";
  SendMessageA(W(bar), SB_GETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
  Line(std::string("part ") + std::to_string(part) + " " + text);
  return 0;
}

__declspec(dllexport) int32_t WINAPI ProbeIsEnabled(int32_t window) { return IsWindowEnabled(W(window)) ? 1 : 0; }

}  // extern "C"
