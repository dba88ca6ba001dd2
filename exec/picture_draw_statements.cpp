// Drawing whole pictures and parts of bitmaps: LOADBMP (also DRAWEXTBMP,
// DRAWPIC), LOADSIZEDBMP (also DRAWSIZEDEXTBMP, DRAWSIZEDPIC), COPYPIC and
// COPYSIZEDPIC. While printing, pictures go to the page as 24-bit
// device-independent images scaled by PRINTRES.
#include <cstdlib>
#include <string>

#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "exec/bitmap_args.h"
#include "exec/draw_helpers.h"
#include "gui/drawing_state.h"
#include "gui/handle_helpers.h"
#include "gui/picture_files.h"
#include "gui/transparent_draw.h"

namespace {

// The bitmap of a picture source and whether the statement deletes it.
struct TPictureSource {
  // Null when loading failed; the statements test for it after they have read their remaining
  // arguments.
  HBITMAP Bitmap = nullptr;
  // True for bitmaps loaded here from a file or module, false for a handle the program passed in,
  // which stays the program's.
  bool Temporary = false;
  std::string Name;
};

// A file name (reader by extension), a bitmap handle, or a module handle
// followed by a bitmap resource name or number.
TPictureSource ReadPictureSource(TInterpretState& state) {
  TPictureSource s;
  EvalParam(state.Params, ',', EvalMode::Any);
  if (EvalResult.ValueType == VT_STRING || EvalResult.ValueType == VT_WIDESTRING) {
    s.Name = EvalResult.Text;
    s.Bitmap = LoadPictureFile(s.Name, false);
    s.Temporary = true;
    return s;
  }
  const int64_t value = EvalResult.Int64Value;
  s.Name = std::to_string(value);
  // GetObjectType tells a bitmap handle from a module handle. Only in the module case does the
  // source take up a second argument, so the coordinates then start one parameter later.
  if (GetObjectType(GdiHandle<HGDIOBJ>(value)) == OBJ_BITMAP) {
    s.Bitmap = GdiHandle<HBITMAP>(value);
    return s;
  }
  const std::string name = Trim(ReadTextParam(state, ','));
  HINSTANCE module = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(value));
  char* end = nullptr;
  const long number = std::strtol(name.c_str(), &end, 10);
  // The whole text must be digits to count as a resource number: "12" loads number 12, while "12a"
  // stops strtol early and is looked up as a name.
  const bool numeric = !name.empty() && end && *end == 0;
  s.Bitmap = numeric ? LoadBitmapA(module, MAKEINTRESOURCEA(number)) : LoadBitmapA(module, name.c_str());
  s.Temporary = true;
  return s;
}

// A source context for a bitmap: the memory bitmap's own context, or a new
// memory context holding the bitmap (or a copy of it).
class BitmapSourceDC {
 public:
  BitmapSourceDC(HBITMAP bitmap, bool copy) {
    // GDI lets a bitmap be selected into only one context at a time, so the memory bitmap is read
    // through the context that already holds it. owned_ stays null then, and the destructor leaves
    // that context alone.
    if (MemoryBitmap && GdiValue(bitmap) == MemoryBitmap) {
      dc_ = MemoryDC();
      return;
    }
    owned_ = CreateCompatibleDC(DisplayContext());
    if (copy) {
      // The copy can be selected even while the program's bitmap is selected into some other
      // context.
      copy_ = static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, 0, 0, 0));
      bitmap = copy_;
    }
    old_ = SelectObject(owned_, bitmap);
    dc_ = owned_;
  }
  ~BitmapSourceDC() {
    if (owned_) {
      // The bitmap has to leave the context before either is deleted, since GDI does not delete a
      // bitmap that is still selected. The copy therefore goes last.
      SelectObject(owned_, old_);
      DeleteDC(owned_);
    }
    if (copy_) DeleteObject(copy_);
  }
  HDC Get() const { return dc_; }

 private:
  HDC dc_ = nullptr, owned_ = nullptr;
  HBITMAP copy_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// Picture information from the bitmap, keeping the depth the BMP reader set.
void TakePictureInfo(HBITMAP bitmap) {
  // Relies on the statement having zeroed PictureColors before loading: a nonzero count here means
  // the reader filled in both values, and they are put back after SetPictureInfo has run.
  const int32_t bits = PictureBits, colours = PictureColors;
  SetPictureInfo(bitmap);
  if (colours) PictureBits = bits, PictureColors = colours;
}

int32_t PrintScale() { return Settings.PrintRes; }

}  // namespace

void StmtLoadBmp(TInterpretState& state) {
  StatementHandled = true;
  // Must come before the source is read, or the count of an earlier picture would pass for this
  // one's in TakePictureInfo.
  PictureColors = 0;
  TPictureSource source = ReadPictureSource(state);
  const int32_t x = ReadIntParam(state, ',');
  const int32_t y = ReadIntParam(state, TermRest);
  int32_t mode = 0;
  COLORREF transparent = AutomaticTransparent;
  ReadModeAndColour(state, mode, transparent, true);
  if (!source.Bitmap) {
    RaiseWarning(Err::BitmapNotLoadable, source.Name);
    ClearPictureInfo();
    PictureScale = 0.0;
    return;
  }
  TakePictureInfo(source.Bitmap);
  PictureScale = 1.0;
  const int32_t w = PictureWidth, h = PictureHeight;
  // Mode -1 asks for transparent drawing; other modes are turned into a raster operation by
  // DrawModeToRop.
  if (mode == -1) {
    if (PrintJobActive) {
      RaiseError(Err::ForbiddenWhilePrinting, "DRAWPIC mit Transparenz");
    } else {
      if (MemoryBitmap && GdiValue(source.Bitmap) == MemoryBitmap) {
        DrawTransparent(DrawDC, MemoryDC(), 0, 0, w, h, x, y, transparent);
      } else {
        DrawBitmapTransparent(DrawDC, source.Bitmap, x, y, w, h, transparent);
      }
      // The transparent routines draw on DrawDC alone, so the result is carried over to the
      // backing context separately. The plain branch reaches its targets through DrawBoth instead.
      CopyToBacking(x, y, w, h);
    }
  } else if (PrintJobActive) {
    const int32_t f = PrintScale();
    // Position and size are both multiplied: with PRINTRES 2, a 100 x 50 picture at (10, 20) lands
    // at (20, 40) and measures 200 x 100 units.
    StretchBitmapAsDib(DrawDC, source.Bitmap, 0, 0, w, h, x * f, y * f, w * f, h * f, SRCCOPY);
  } else {
    // Lives only to the end of this block, so the bitmap is already deselected when a temporary
    // one is deleted below.
    BitmapSourceDC from(source.Bitmap, false);
    const DWORD rop = DrawModeToRop(mode);
    DrawBoth([&](HDC dc) { BitBlt(dc, x, y, w, h, from.Get(), 0, 0, rop); });
  }
  if (source.Temporary) DeleteObject(source.Bitmap);
}

void StmtLoadSizedBmp(TInterpretState& state) {
  StatementHandled = true;
  PictureColors = 0;
  TPictureSource source = ReadPictureSource(state);
  // The separators differ by position, x, y - w, h, so the reads must stay in this order.
  const int32_t x = ReadIntParam(state, ','), y = ReadIntParam(state, '-');
  const int32_t w = ReadIntParam(state, ','), h = ReadIntParam(state, TermRest);
  const int32_t mode = ReadIntParam(state, TermRest);
  if (!source.Bitmap) {
    RaiseWarning(Err::BitmapNotLoadable, source.Name);
    ClearPictureInfo();
    PictureScale = 0.0;
    return;
  }
  TakePictureInfo(source.Bitmap);
  // Marks a picture drawn to a given size; StmtLoadBmp stores 1.0 for natural size, and both store
  // 0.0 when loading fails.
  PictureScale = -1.0;
  if (PrintJobActive) {
    const int32_t f = PrintScale();
    StretchBitmapAsDib(DrawDC, source.Bitmap, 0, 0, PictureWidth, PictureHeight, x * f, y * f,
                       w * f, h * f, SRCCOPY);
  } else if (DrawDC) {
    BitmapSourceDC from(source.Bitmap, false);
    // Shrinking drops surplus rows and columns instead of combining their pixels, which would
    // alter the colours.
    SetStretchBltMode(DrawDC, COLORONCOLOR);
    StretchBlt(DrawDC, x, y, w, h, from.Get(), 0, 0, PictureWidth, PictureHeight,
               DrawModeToRop(mode));
    CopyToBacking(x, y, w, h);
  }
  if (source.Temporary) DeleteObject(source.Bitmap);
}

// COPYPIC bitmap, x1, y1 - w, h > x, y ; mode[, colour]
void StmtCopyPic(TInterpretState& state) {
  StatementHandled = true;
  const int64_t value = ReadHandleParam(state, ',');
  const TCopyArgs a = ReadCopyArgs(state, false, true);
  // A negative handle ends the statement without an error, but only after its arguments have been
  // read.
  if (value < 0) return;
  HBITMAP bitmap = GdiHandle<HBITMAP>(value);
  SetPictureInfo(bitmap);
  if (PrintJobActive) {
    const int32_t f = PrintScale();
    // Unlike the LOADBMP statements, the page output here follows the mode's raster operation. The
    // size stays that of the source part, apart from the PRINTRES factor.
    StretchBitmapAsDib(DrawDC, bitmap, a.X1, a.Y1, a.W1, a.H1, a.X2 * f, a.Y2 * f, a.W1 * f,
                       a.H1 * f, DrawModeToRop(a.Mode));
    return;
  }
  {
    BitmapSourceDC from(bitmap, true);
    if (a.Mode == -1) {
      DrawTransparent(DrawDC, from.Get(), a.X1, a.Y1, a.W1, a.H1, a.X2, a.Y2, a.Transparent);
      CopyToBacking(a.X2, a.Y2, a.W1, a.H1);
    } else {
      const DWORD rop = DrawModeToRop(a.Mode);
      DrawBoth([&](HDC dc) { BitBlt(dc, a.X2, a.Y2, a.W1, a.H1, from.Get(), a.X1, a.Y1, rop); });
    }
  }
  // Invalidates the main window with its frame and child windows; the repainting itself follows
  // when the paint messages are handled.
  if (MainWindow)
    RedrawWindow(MainWindow, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
}

// COPYSIZEDPIC bitmap, x1, y1 - w1, h1 > x2, y2 - w2, h2 ; mode
void StmtCopySizedPic(TInterpretState& state) {
  StatementHandled = true;
  const int64_t value = ReadHandleParam(state, ',');
  const TCopyArgs a = ReadCopyArgs(state, true, false);
  if (value < 0) return;
  HBITMAP bitmap = GdiHandle<HBITMAP>(value);
  SetPictureInfo(bitmap);
  if (PrintJobActive) {
    const int32_t f = PrintScale();
    StretchBitmapAsDib(DrawDC, bitmap, a.X1, a.Y1, a.W1, a.H1, a.X2 * f, a.Y2 * f, a.W2 * f,
                       a.H2 * f, DrawModeToRop(a.Mode));
    return;
  }
  // Picture information has been updated by this point even when there is no context to draw on.
  if (!DrawDC) return;
  BitmapSourceDC from(bitmap, true);
  SetStretchBltMode(DrawDC, COLORONCOLOR);
  // The source part W1 x H1 is stretched to W2 x H2, so 50 x 50 drawn into 100 x 25 doubles the
  // width and halves the height.
  StretchBlt(DrawDC, a.X2, a.Y2, a.W2, a.H2, from.Get(), a.X1, a.Y1, a.W1, a.H1,
             DrawModeToRop(a.Mode));
  CopyToBacking(a.X2, a.Y2, a.W2, a.H2);
}
