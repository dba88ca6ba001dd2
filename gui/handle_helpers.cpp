// Handle kinds, icons as bitmaps, colours and raster operations.
#include "gui/handle_helpers.h"

#include <commctrl.h>

#include "core/settings.h"
#include "core/text_helpers.h"

namespace {

// Works out what an integer handle refers to by asking the system about one kind after another,
// and converts icons, colours and drawing modes for the drawing code. The first test that succeeds
// names the handle, so the order of the tests is part of the result. Icon reading, both for the
// test and for the conversion, receives bitmap copies that must be deleted here.
HANDLE AsHandle(int64_t handle) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle)); }

const char* GdiKindName(DWORD type) {
  switch (type) {
    case OBJ_BITMAP: return "BitMap";
    case OBJ_ENHMETAFILE: return "MetaFile";
    case OBJ_DC: return "DC";
    case OBJ_MEMDC: return "MemDC";
    case OBJ_ENHMETADC: return "MetaDC";
    default: return nullptr;
  }
}

bool IsIcon(HICON icon) {
  ICONINFO info;
  if (!GetIconInfo(icon, &info)) return false;
  // GetIconInfo creates these bitmaps for the caller; without the deletions each test of an icon
  // would leak them.
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  return true;
}

bool IsImageList(HANDLE handle) {
  int cx = 0, cy = 0;
  return ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(handle), &cx, &cy) != FALSE;
}

// A 5-bit part of a 15-bit colour widened to 8 bits.
int WidenColorPart(int part) { return part == 0 ? 0 : part * 8 + 7; }

}  // namespace

std::string GetHandleKind(int64_t value) {
  HANDLE handle = AsHandle(value);
  // Zero has to be answered before the module test, because GetModuleFileNameA takes a null module
  // as the running program.
  if (value == 0) return std::string();
  HWND window = reinterpret_cast<HWND>(handle);
  if (IsWindow(window)) {
    char name[256] = {};
    const int n = GetClassNameA(window, name, 255);
    return std::string(name, n > 0 ? size_t(n) : 0);
  }
  if (const char* kind = GdiKindName(GetObjectType(reinterpret_cast<HGDIOBJ>(handle)))) return kind;
  char path[MAX_PATH] = {};
  if (GetModuleFileNameA(reinterpret_cast<HMODULE>(handle), path, MAX_PATH) > 0) return "Module";
  if (IsIcon(reinterpret_cast<HICON>(handle))) return "Icon";
  if (IsImageList(handle)) return "ImageList";
  return std::string();
}

bool IsHandleKind(int64_t handle, const std::string& kind) {
  const std::string actual = UpperCaseAscii(GetHandleKind(handle));
  // "BIT" matches a "BitMap" handle; an empty kind matches everything, even a value that is no
  // handle.
  return actual.compare(0, kind.size(), kind) == 0 && actual.size() >= kind.size();
}

HBITMAP IconToBitmap(HDC dc, HICON icon, COLORREF background) {
  ICONINFO info;
  if (!GetIconInfo(icon, &info)) return nullptr;
  // For an icon the system reports the hot spot at the centre, so 16, 16 means a picture of 32 by
  // 32.
  const int width = 2 * int(info.xHotspot);
  const int height = 2 * int(info.yHotspot);
  HBITMAP result = CreateCompatibleBitmap(dc, width, height);
  HDC target = CreateCompatibleDC(dc);
  HDC colors = CreateCompatibleDC(dc);
  HDC mask = CreateCompatibleDC(dc);
  HGDIOBJ oldTarget = SelectObject(target, result);
  HGDIOBJ oldColors = info.hbmColor ? SelectObject(colors, info.hbmColor) : nullptr;
  HGDIOBJ oldMask = SelectObject(mask, info.hbmMask);
  // A monochrome icon keeps its colour half below the mask in hbmMask.
  HDC source = info.hbmColor ? colors : mask;
  // In a monochrome 32 by 32 icon the mask bitmap is 64 rows high, so the colour of row 5 is read
  // from row 37.
  const int sourceTop = info.hbmColor ? 0 : height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool transparent = GetPixel(mask, x, y) != RGB(0, 0, 0);
      SetPixel(target, x, y, transparent ? background : GetPixel(source, x, y + sourceTop));
    }
  }
  // Each bitmap leaves its context before anything is deleted; result must be free of target so
  // the caller, who now owns it, can select it elsewhere.
  SelectObject(mask, oldMask);
  if (oldColors) SelectObject(colors, oldColors);
  SelectObject(target, oldTarget);
  DeleteDC(mask);
  DeleteDC(colors);
  DeleteDC(target);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  return result;
}

COLORREF ToColorRef(int32_t color) {
  if (Settings.TrueColor != 0) return static_cast<COLORREF>(color);
  // Red is in the lowest five bits, then green, then blue: 1040 = 1 * 1024 + 16 gives red 135,
  // green 0 and blue 15, together 983175.
  const int red = WidenColorPart(color % 32);
  const int green = WidenColorPart((color % 1024) / 32);
  const int blue = WidenColorPart(color / 1024);
  return static_cast<COLORREF>(red + green * 256 + blue * 65536);
}

DWORD DrawModeToRop(int32_t mode) {
  switch (mode) {
    case 1: return SRCAND;
    case 2: return SRCPAINT;
    case 3: return SRCINVERT;
    case 4: return DSTINVERT;
    default: return SRCCOPY;
  }
}
