// Transparent copies by masks: a monochrome mask of the transparent pixels
// keeps the target there, the inverse mask keeps the source elsewhere, and
// the two are combined in a work bitmap before it goes to the target.
#include "gui/transparent_draw.h"

void DrawTransparent(HDC target, HDC source, int sourceX, int sourceY, int width, int height,
                     int targetX, int targetY, COLORREF transparent) {
  if (!target || !source || width <= 0 || height <= 0) return;
  if (transparent == AutomaticTransparent) transparent = GetPixel(source, sourceX, sourceY + height - 1);

  // Mask: 1 (white) where the source has the transparent colour.
  HDC maskDC = CreateCompatibleDC(target);
  HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
  HGDIOBJ oldMask = SelectObject(maskDC, mask);
  const COLORREF oldBack = SetBkColor(source, transparent);
  BitBlt(maskDC, 0, 0, width, height, source, sourceX, sourceY, SRCCOPY);
  SetBkColor(source, oldBack);

  // Work bitmap: the target rectangle, kept only under the mask.
  HDC workDC = CreateCompatibleDC(target);
  HBITMAP work = CreateCompatibleBitmap(target, width, height);
  HGDIOBJ oldWork = SelectObject(workDC, work);
  BitBlt(workDC, 0, 0, width, height, target, targetX, targetY, SRCCOPY);
  // Monochrome to colour: 1 bits take the background colour, 0 the text colour.
  const COLORREF workText = SetTextColor(workDC, RGB(0, 0, 0));
  const COLORREF workBack = SetBkColor(workDC, RGB(255, 255, 255));
  BitBlt(workDC, 0, 0, width, height, maskDC, 0, 0, SRCAND);

  // The source, kept only outside the mask, ORed in.
  HDC copyDC = CreateCompatibleDC(target);
  HBITMAP copy = CreateCompatibleBitmap(target, width, height);
  HGDIOBJ oldCopy = SelectObject(copyDC, copy);
  BitBlt(copyDC, 0, 0, width, height, source, sourceX, sourceY, SRCCOPY);
  SetTextColor(copyDC, RGB(255, 255, 255));
  SetBkColor(copyDC, RGB(0, 0, 0));
  BitBlt(copyDC, 0, 0, width, height, maskDC, 0, 0, SRCAND);
  BitBlt(workDC, 0, 0, width, height, copyDC, 0, 0, SRCPAINT);

  BitBlt(target, targetX, targetY, width, height, workDC, 0, 0, SRCCOPY);

  SetTextColor(workDC, workText);
  SetBkColor(workDC, workBack);
  SelectObject(copyDC, oldCopy);
  SelectObject(workDC, oldWork);
  SelectObject(maskDC, oldMask);
  DeleteObject(copy);
  DeleteObject(work);
  DeleteObject(mask);
  DeleteDC(copyDC);
  DeleteDC(workDC);
  DeleteDC(maskDC);
}

void DrawBitmapTransparent(HDC target, HBITMAP bitmap, int targetX, int targetY, int width,
                           int height, COLORREF transparent) {
  if (!target || !bitmap) return;
  HDC source = CreateCompatibleDC(target);
  SetMapMode(source, GetMapMode(target));
  HGDIOBJ old = SelectObject(source, bitmap);
  DrawTransparent(target, source, 0, 0, width, height, targetX, targetY, transparent);
  SelectObject(source, old);
  DeleteDC(source);
}
