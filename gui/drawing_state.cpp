// The drawing state's start values, the picture information, the memory
// bitmap and the switch back to the window's drawing inside STARTPAINT.
#include "gui/drawing_state.h"

#include <algorithm>

#include "gui/main_window.h"
#include "gui/user_messages.h"

// Holds the drawing state shared by the drawing statements and manages the lifetime of the GDI
// objects in it. SetMemoryBitmap pairs a picture with a context of its own, and FreeMemoryBitmap
// takes the pair apart again. Two scope classes change that state for a while: one lifts the
// memory picture out of its context, the other swaps the redirected contexts for the window's own.
// FreeDrawingObjects ends it all, so nothing may draw with these objects afterwards.
int32_t DrawTextHeight = 0;
uint32_t PaintTarget = 0;
bool PaintRedirected = false;
uint32_t CurrentFont = 0;
HPEN CurrentPen = nullptr;
HBRUSH CurrentBrush = nullptr;
LOGBRUSH BrushSpec = {BS_SOLID, 0, 0};
// Style, colour and hatch: three 32-bit fields in a 32-bit build; the hatch
// is pointer-sized here.
static_assert(sizeof(LOGBRUSH) == (sizeof(void*) == 4 ? 12 : 16), "LOGBRUSH size");
HCURSOR CurrentCursor = nullptr;
bool UseDialogFont = false;
uint32_t DialogFont = 0;
uint32_t MemoryBitmap = 0;
uint32_t MemoryBitmapDC = 0;
int32_t WindowStyleValue = 0;
HDC DisplayDC = nullptr;

int32_t PictureWidth = 0, PictureHeight = 0, PictureBits = 0, PictureColors = 0;
double PictureScale = 0;
int32_t MetafileWidth = 0, MetafileHeight = 0;

HDC DisplayContext() {
  if (!DisplayDC) DisplayDC = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  return DisplayDC;
}

void SetPictureInfo(HBITMAP bitmap) {
  BITMAP bm = {};
  if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) {
    ClearPictureInfo();
    return;
  }
  PictureWidth = bm.bmWidth;
  PictureHeight = bm.bmHeight;
  PictureBits = bm.bmBitsPixel * bm.bmPlanes;
  // An 8-bit picture gives 256 colours; a 32-bit one is capped at 2^24 = 16777216, since shifting
  // a 32-bit 1 by 32 places is undefined.
  PictureColors = 1 << std::min(PictureBits, 24);
}

void ClearPictureInfo() { PictureWidth = PictureHeight = PictureBits = PictureColors = 0; }

namespace {
HGDIOBJ MemoryDCOriginalBitmap = nullptr;  // the memory context's own bitmap
}  // namespace

void FreeMemoryBitmap() {
  if (MemoryBitmapDC) {
    // DeleteObject fails on a bitmap that is still selected, so the context gets its own bitmap
    // back first.
    if (MemoryDCOriginalBitmap) SelectObject(MemoryDC(), MemoryDCOriginalBitmap);
    DeleteDC(MemoryDC());
  }
  if (MemoryBitmap) DeleteObject(GdiHandle<HBITMAP>(MemoryBitmap));
  MemoryBitmap = MemoryBitmapDC = 0;
  MemoryDCOriginalBitmap = nullptr;
}

// The recorded bitmap and context are overwritten without being released, so FreeMemoryBitmap must
// run before a replacement.
void SetMemoryBitmap(HBITMAP bitmap) {
  HDC dc = CreateCompatibleDC(DisplayContext());
  MemoryDCOriginalBitmap = SelectObject(dc, bitmap);
  MemoryBitmapDC = GdiValue(dc);
  MemoryBitmap = GdiValue(bitmap);
}

MemoryBitmapOut::MemoryBitmapOut(HBITMAP bitmap) {
  if (!bitmap || !MemoryBitmapDC || GdiValue(bitmap) != MemoryBitmap || !MemoryDCOriginalBitmap)
    return;
  SelectObject(MemoryDC(), MemoryDCOriginalBitmap);
  out_ = true;
}

MemoryBitmapOut::~MemoryBitmapOut() {
  // Selects whatever MemoryBitmap holds by now, so the bitmap must not be freed inside the scope.
  if (out_) SelectObject(MemoryDC(), GdiHandle<HBITMAP>(MemoryBitmap));
}

void FreeDrawingObjects() {
  for (HDC dc : {DrawDC, BackingDC}) {
    if (!dc) continue;
    // Stock objects push the current pen, brush and font out of the context, so that the deletions
    // below can succeed.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
  }
  if (CurrentPen) DeleteObject(CurrentPen);
  if (CurrentBrush) DeleteObject(CurrentBrush);
  if (CurrentFont) DeleteObject(GdiHandle<HFONT>(CurrentFont));
  CurrentPen = nullptr;
  CurrentBrush = nullptr;
  CurrentFont = 0;
  FreeMemoryBitmap();
}

WindowDrawingScope::WindowDrawingScope() {
  if (!PaintRedirected || !PaintStateStack || PaintStateStack->Count() == 0) return;
  active_ = true;
  // Saved before the overwrite below; the destructor restores these three values, dropping changes
  // made to them inside the scope.
  draw_ = DrawDC;
  backing_ = BackingDC;
  target_ = PaintTarget;
  TUPaint bottom;
  // With nested blocks the upper entries describe redirected drawing too; only the bottom one
  // describes the window.
  PaintStateStack->Bottom(bottom);
  DrawDC = GdiHandle<HDC>(bottom.DrawContext);
  BackingDC = GdiHandle<HDC>(bottom.BackingContext);
  PaintTarget = bottom.PaintTarget;
}

WindowDrawingScope::~WindowDrawingScope() {
  if (!active_) return;
  DrawDC = draw_;
  BackingDC = backing_;
  PaintTarget = target_;
}
