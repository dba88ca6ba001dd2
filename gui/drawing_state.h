// Drawing state that programs read: the height measured by the last
// DRAWTEXT in rectangle form (%TEXTHEIGHT), the drawing target inside
// STARTPAINT (&HPAINTWIN), the current font (%FONT), the memory picture and
// its context (&MEMBMP, &MEMDC), the last WINDOWSTYLE value (%WINDOWSTYLE),
// and the size of the last picture and metafile (%BMPX, %BMPY, %BMPB,
// &BMPCOL, !BMPF, %MFX, %MFY).
#pragma once
#include <cstdint>

extern int32_t DrawTextHeight;
extern uint32_t PaintTarget;
extern uint32_t CurrentFont;
extern uint32_t MemoryBitmap;
extern uint32_t MemoryBitmapDC;
extern int32_t WindowStyleValue;

extern int32_t PictureWidth, PictureHeight, PictureBits, PictureColors;
extern double PictureScale;
extern int32_t MetafileWidth, MetafileHeight;
