// The drawing state: what the drawing, bitmap and print statements share
// and programs read. The height measured by the last DRAWTEXT in rectangle
// form (%TEXTHEIGHT), the drawing target inside STARTPAINT (&HPAINTWIN) with
// the redirection flag, the current pen, brush, font and cursor, the dialog
// font, the memory picture and its context (&MEMBMP, &MEMDC), the display
// context, the last WINDOWSTYLE value (%WINDOWSTYLE), and the size of the
// last picture and metafile (%BMPX, %BMPY, %BMPB, &BMPCOL, !BMPF, %MFX,
// %MFY).
#pragma once
#include <windows.h>

#include <cstdint>

extern int32_t DrawTextHeight;
extern uint32_t PaintTarget;
extern bool PaintRedirected;     // a STARTPAINT block is open
extern uint32_t CurrentFont;
extern HPEN CurrentPen;          // made by the last USEPEN
extern HBRUSH CurrentBrush;      // made by USEBRUSH, CLS or MCLS with a colour
extern LOGBRUSH BrushSpec;       // what USEBRUSH built last; starts solid
extern HCURSOR CurrentCursor;
extern bool UseDialogFont;       // SETDIALOGFONT: new controls get DialogFont
extern uint32_t DialogFont;
extern uint32_t MemoryBitmap;
extern uint32_t MemoryBitmapDC;
extern int32_t WindowStyleValue;

// A context of the display made at start; compatible bitmaps, memory
// contexts and metafile references come from it. DisplayContext makes it
// when it does not exist yet.
extern HDC DisplayDC;
HDC DisplayContext();

extern int32_t PictureWidth, PictureHeight, PictureBits, PictureColors;
extern double PictureScale;
extern int32_t MetafileWidth, MetafileHeight;

// The memory bitmap and its context as handles.
inline HDC MemoryDC() { return reinterpret_cast<HDC>(static_cast<intptr_t>(static_cast<int32_t>(MemoryBitmapDC))); }

// A GDI handle as the 32-bit value programs see, and back (GDI handles fit
// in 32 bits and are sign-extended).
inline uint32_t GdiValue(const void* handle) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle));
}
template <typename H>
inline H GdiHandle(int64_t value) {
  return reinterpret_cast<H>(static_cast<intptr_t>(static_cast<int32_t>(value)));
}

// Picture information from a bitmap's description: size, bits per pixel
// over all its colour layers and 2 to their power (at most 2^24); all 0 when
// the bitmap cannot be read.
void SetPictureInfo(HBITMAP bitmap);
void ClearPictureInfo();

// Frees the memory bitmap and its context (MCLS, MLOADBMP, program end).
void FreeMemoryBitmap();
// Makes bitmap the memory bitmap in a new context compatible with the
// display; the bitmap belongs to it from now on.
void SetMemoryBitmap(HBITMAP bitmap);

// Takes the memory bitmap out of its context while a bitmap routine that
// must not get a selected bitmap (GetDIBits) works on it, and puts it back
// at the end of the scope; does nothing for other bitmaps.
class MemoryBitmapOut {
 public:
  explicit MemoryBitmapOut(HBITMAP bitmap);
  ~MemoryBitmapOut();
  MemoryBitmapOut(const MemoryBitmapOut&) = delete;
  MemoryBitmapOut& operator=(const MemoryBitmapOut&) = delete;

 private:
  bool out_ = false;
};

// Deletes the current pen, brush and font and the memory bitmap (program
// end). Objects still selected into a context are first replaced there by
// stock objects.
void FreeDrawingObjects();

// For the span of a statement that must reach the text window (PRINT, TBOX,
// COLOR) while a STARTPAINT block is open: the drawing state before the
// outermost STARTPAINT is put in force, and the redirected one comes back
// at the end of the scope. Does nothing outside a STARTPAINT block.
class WindowDrawingScope {
 public:
  WindowDrawingScope();
  ~WindowDrawingScope();
  WindowDrawingScope(const WindowDrawingScope&) = delete;
  WindowDrawingScope& operator=(const WindowDrawingScope&) = delete;
  bool Active() const { return active_; }
  HDC RedirectedDraw() const { return draw_; }
  HDC RedirectedBacking() const { return backing_; }

 private:
  bool active_ = false;
  HDC draw_ = nullptr, backing_ = nullptr;
  uint32_t target_ = 0;
};
