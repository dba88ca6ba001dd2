// Copying rectangles of the drawing and of the memory bitmap: COPYBMP,
// COPYSIZEDBMP, MCOPYBMP, MCOPYSIZEDBMP and COPYBMPTOMEM, and the memory
// bitmap itself: MCLS and MLOADBMP.
#include <string>

#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/values.h"
#include "exec/bitmap_args.h"
#include "exec/draw_helpers.h"
#include "gui/drawing_state.h"
#include "gui/handle_helpers.h"
#include "gui/picture_files.h"
#include "gui/transparent_draw.h"

namespace {

// COPYBMP and MCOPYBMP: source is BackingDC (COPYBMP's transparent mode),
// the memory bitmap, or each context onto itself (source null).
void CopyRectangle(const TCopyArgs& a, HDC source) {
  if (a.Mode == -1) {
    DrawTransparent(DrawDC, source ? source : BackingDC, a.X1, a.Y1, a.W1, a.H1, a.X2, a.Y2,
                    a.Transparent);
    CopyToBacking(a.X2, a.Y2, a.W1, a.H1);
    return;
  }
  const DWORD rop = DrawModeToRop(a.Mode);
  DrawBoth([&](HDC dc) { BitBlt(dc, a.X2, a.Y2, a.W1, a.H1, source ? source : dc, a.X1, a.Y1, rop); });
}

void StretchRectangle(const TCopyArgs& a, HDC source) {
  if (!DrawDC) return;
  SetStretchBltMode(DrawDC, COLORONCOLOR);
  StretchBlt(DrawDC, a.X2, a.Y2, a.W2, a.H2, source ? source : DrawDC, a.X1, a.Y1, a.W1, a.H1,
             DrawModeToRop(a.Mode));
  CopyToBacking(a.X2, a.Y2, a.W2, a.H2);
}

}  // namespace

void StmtCopyBmp(TInterpretState& state) {
  StatementHandled = true;
  if (RefusedWhilePrinting("COPYBMP")) return;
  const TCopyArgs a = ReadCopyArgs(state, false, true);
  CopyRectangle(a, nullptr);
}

void StmtCopySizedBmp(TInterpretState& state) {
  StatementHandled = true;
  if (RefusedWhilePrinting("COPYSIZEDBMP")) return;
  const TCopyArgs a = ReadCopyArgs(state, true, false);
  StretchRectangle(a, nullptr);
}

void StmtMCopyBmp(TInterpretState& state) {
  StatementHandled = true;
  if (RefusedWhilePrinting("MCOPYBMP") || !RequireWindowDC()) return;
  const TCopyArgs a = ReadCopyArgs(state, false, true);
  if (!MemoryBitmapDC) return;  // no memory bitmap yet: nothing to copy
  CopyRectangle(a, MemoryDC());
}

void StmtMCopySizedBmp(TInterpretState& state) {
  StatementHandled = true;
  if (RefusedWhilePrinting("MCOPYSIZEDBMP") || !RequireWindowDC()) return;
  const TCopyArgs a = ReadCopyArgs(state, true, false);
  if (!MemoryBitmapDC) return;
  StretchRectangle(a, MemoryDC());
}

// COPYBMPTOMEM x1, y1 - w, h > x, y: a rectangle of the drawing into the
// memory bitmap.
void StmtCopyBmpToMem(TInterpretState& state) {
  StatementHandled = true;
  if (RefusedWhilePrinting("COPYBMPTOMEM") || !RequireWindowDC()) return;
  const int32_t x1 = ReadIntParam(state, ','), y1 = ReadIntParam(state, '-');
  const int32_t w = ReadIntParam(state, ','), h = ReadIntParam(state, '>');
  const int32_t x = ReadIntParam(state, ','), y = ReadIntParam(state, TermRest);
  if (MemoryBitmapDC) BitBlt(MemoryDC(), x, y, w, h, DrawDC, x1, y1, SRCCOPY);
}

// MCLS width, height[, colour]: a new memory bitmap, white or filled with the
// colour, whose brush becomes the current brush.
void StmtMCls(TInterpretState& state) {
  StatementHandled = true;
  const int32_t width = ReadIntParam(state, ',');
  const bool withColour = MoreParams();
  const int32_t height = ReadIntParam(state, withColour ? ',' : TermRest);
  const int32_t colour = withColour ? ReadIntParam(state, TermRest) : 0;
  FreeMemoryBitmap();
  HBITMAP bitmap = CreateCompatibleBitmap(DisplayContext(), width, height);
  if (!bitmap) {
    RaiseWarning(Err::BitmapNotLoadable, "Memory Bitmap");
    return;
  }
  SetMemoryBitmap(bitmap);
  if (!withColour) {
    PatBlt(MemoryDC(), 0, 0, width, height, WHITENESS);
    return;
  }
  HBRUSH brush = CreateSolidBrush(ToColorRef(colour));
  HGDIOBJ old = SelectObject(MemoryDC(), brush);
  PatBlt(MemoryDC(), 0, 0, width, height, PATCOPY);
  SelectObject(MemoryDC(), old);
  // The drawing contexts keep their brush; the one they hold stays valid.
  if (CurrentBrush && !IsBrushSelected(CurrentBrush)) DeleteObject(CurrentBrush);
  CurrentBrush = brush;
}

// MLOADBMP source: a picture file or a bitmap handle becomes the memory
// bitmap (a handle passes to it and is deleted with it).
void StmtMLoadBmp(TInterpretState& state) {
  StatementHandled = true;
  EvalParam(state.Params, TermRest, EvalMode::Any);
  FreeMemoryBitmap();
  HBITMAP bitmap = nullptr;
  std::string name;
  if (EvalResult.ValueType == VT_STRING || EvalResult.ValueType == VT_WIDESTRING) {
    name = EvalResult.Text;
    PictureColors = 0;
    bitmap = LoadPictureFile(name, false);
  } else {
    name = std::to_string(EvalResult.Int64Value);
    if (GetObjectType(GdiHandle<HGDIOBJ>(EvalResult.Int64Value)) == OBJ_BITMAP)
      bitmap = GdiHandle<HBITMAP>(EvalResult.Int64Value);
  }
  if (!bitmap) {
    RaiseWarning(Err::BitmapNotLoadable, name);
    return;
  }
  const int32_t bits = PictureBits, colours = PictureColors;
  SetPictureInfo(bitmap);
  if (colours) PictureBits = bits, PictureColors = colours;
  PictureScale = 1.0;
  SetMemoryBitmap(bitmap);
}
