// Copying a picture so that one colour of it stays transparent: pixels of
// the source in that colour leave the target unchanged, all others replace
// it. The source is not changed.
#pragma once
#include <windows.h>

// The width x height rectangle at (sourceX, sourceY) of source to
// (targetX, targetY) of target; colour -1 takes the source pixel at the
// left end of the rectangle's bottom row.
void DrawTransparent(HDC target, HDC source, int sourceX, int sourceY, int width, int height,
                     int targetX, int targetY, COLORREF transparent);

// The same for a whole bitmap; the automatic colour is its pixel
// (0, height - 1).
void DrawBitmapTransparent(HDC target, HBITMAP bitmap, int targetX, int targetY, int width,
                           int height, COLORREF transparent);

// "No colour given": the automatic transparent colour.
constexpr COLORREF AutomaticTransparent = 0xFFFFFFFF;
