// The greyed icon that DRAWICON draws for a negative x.
#include "gui/icon_helpers.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Recolours the icon's colour bitmap in memory and builds a new icon from it and the untouched
// mask. GetIconInfo hands out copies of both bitmaps, so the source icon keeps its look, and the
// copies must be deleted here whether or not a new icon came about.
HICON MakeGrayIcon(HICON icon, COLORREF grey) {
  ICONINFO info = {};
  if (!GetIconInfo(icon, &info)) return nullptr;
  HICON result = nullptr;
  BITMAP bm = {};
  if (info.hbmColor && GetObjectA(info.hbmColor, sizeof bm, &bm)) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = bm.bmWidth;
    bi.bmiHeader.biHeight = bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(size_t(bm.bmWidth) * size_t(bm.bmHeight));
    HDC screen = GetDC(nullptr);
    if (GetDIBits(screen, info.hbmColor, 0, bm.bmHeight, pixels.data(), &bi, DIB_RGB_COLORS)) {
      for (uint32_t& p : pixels) {
        const int b = p & 255, g = (p >> 8) & 255, r = (p >> 16) & 255;
        // Weighted brightness from 0 to 255. A grey part of 128 becomes 64 at light 0, 128 at 127
        // and 192 at 255.
        const int light = (r * 30 + g * 59 + b * 11) / 100;
        // Brightness scales the grey between black and twice the grey.
        auto part = [&](int base) { return std::min(255, base * (light + 128) / 255); };
        // The top byte, where a 32-bit icon keeps its alpha, is carried over. DIB pixels hold blue
        // in the lowest byte but COLORREF holds red there, hence the crossed shifts.
        p = (p & 0xFF000000u) | (uint32_t(part(GetRValue(grey))) << 16) |
            (uint32_t(part(GetGValue(grey))) << 8) | uint32_t(part(GetBValue(grey)));
      }
      SetDIBits(screen, info.hbmColor, 0, bm.bmHeight, pixels.data(), &bi, DIB_RGB_COLORS);
      info.fIcon = TRUE;
      result = CreateIconIndirect(&info);
    }
    ReleaseDC(nullptr, screen);
  }
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  return result;
}
