// Telling what a handle is (programs pass windows, controls, bitmaps and
// modules as plain integers), turning an icon into a bitmap, and the colour
// and drawing-mode conversions that drawing statements share.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

// The window class name of a window; else the GDI object kind "BitMap",
// "MetaFile", "DC", "MemDC" or "MetaDC"; else "Module", "Icon" or
// "ImageList" when the handle is one; else the empty text.
std::string GetHandleKind(int64_t handle);

// Whether the handle's kind, upper-cased and cut to the length of `kind`
// (given in upper case), equals it: a prefix of a class name suffices.
bool IsHandleKind(int64_t handle, const std::string& kind);

// A bitmap compatible with `dc`, twice the icon's hot spot in size, holding
// the icon's colours and `background` where its mask is not black; 0 when
// the icon cannot be read.
HBITMAP IconToBitmap(HDC dc, HICON icon, COLORREF background);

// The Windows colour of a program's colour value: unchanged while the
// TRUECOLOR setting is on, else read as a 15-bit colour.
COLORREF ToColorRef(int32_t color);

// The raster operation of a drawing mode: 0 SRCCOPY, 1 SRCAND, 2 SRCPAINT,
// 3 SRCINVERT, 4 DSTINVERT, anything else SRCCOPY.
DWORD DrawModeToRop(int32_t mode);
