// Saving pictures and the clipboard's bitmap: SAVEBMP, SAVEPIC,
// SAVEBMPTOCLIP and CLIPLOADBMP.
#include <string>

#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "exec/bitmap_args.h"
#include "exec/draw_helpers.h"
#include "gui/bmp_files.h"
#include "gui/clipboard_open.h"
#include "gui/drawing_state.h"
#include "gui/handle_helpers.h"
#include "gui/picture_files.h"
#include "gui/transparent_draw.h"
#include "gui/wic_images.h"

namespace {

// A new bitmap holding the w x h rectangle at (x, y) of the context.
HBITMAP CopyRectangleToBitmap(HDC from, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!from || w <= 0 || h <= 0) return nullptr;
  HBITMAP bitmap = CreateCompatibleBitmap(from, w, h);
  if (!bitmap) return nullptr;
  HDC dc = CreateCompatibleDC(from);
  HGDIOBJ old = SelectObject(dc, bitmap);
  BitBlt(dc, 0, 0, w, h, from, x, y, SRCCOPY);
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

// x, y - w, h
void ReadRectangleArgs(TInterpretState& state, int32_t& x, int32_t& y, int32_t& w, int32_t& h) {
  x = ReadIntParam(state, ',');
  y = ReadIntParam(state, '-');
  w = ReadIntParam(state, ',');
  h = ReadIntParam(state, TermRest);
}

}  // namespace

// SAVEBMP file, x, y - w, h: a rectangle of the drawing as a BMP file.
void StmtSaveBmp(TInterpretState& state) {
  StatementHandled = true;
  if (!RequireWindowDC() || RefusedWhilePrinting("SAVEBMP")) return;
  EvalParam(state.Params, ',', EvalMode::RawString);
  const std::string file = EvalResult.Text;
  int32_t x, y, w, h;
  ReadRectangleArgs(state, x, y, w, h);
  HBITMAP bitmap = CopyRectangleToBitmap(BackingDC, x, y, w, h);
  const bool ok = bitmap && SaveBmpFile(file, bitmap);
  if (bitmap) DeleteObject(bitmap);
  if (!ok) RaiseWarning(Err::BitmapNotSaved, file);
}

// SAVEPIC file, bitmap[, quality]: JPEG with a quality, else PNG for ".PNG"
// and BMP for any other extension.
void StmtSavePic(TInterpretState& state) {
  StatementHandled = true;
  EvalParam(state.Params, ',', EvalMode::RawString);
  const std::string file = EvalResult.Text;
  const bool withQuality = MoreParams();
  HBITMAP bitmap = GdiHandle<HBITMAP>(ReadHandleParam(state, withQuality ? ',' : TermRest));
  bool ok;
  MemoryBitmapOut unselected(bitmap);
  if (withQuality) {
    int32_t quality = ReadIntParam(state, TermRest);
    if (quality < 1) quality = 1;
    if (quality > 100) quality = 100;
    ok = SaveBitmapAsJpeg(file, bitmap, quality);
  } else if (UpperExtension(file) == ".PNG") {
    ok = SaveBitmapAsPng(file, bitmap);
  } else {
    ok = SaveBmpFile(file, bitmap);
  }
  if (!ok) RaiseWarning(Err::BitmapNotSaved, file);
}

// SAVEBMPTOCLIP x, y - w, h: the rectangle of the drawing as the clipboard's
// bitmap. The clipboard owns the bitmap once it took it, so it is never
// deleted here afterwards.
void StmtSaveBmpToClip(TInterpretState& state) {
  StatementHandled = true;
  if (!RequireWindowDC() || RefusedWhilePrinting("SAVEBMPTOCLIP")) return;
  int32_t x, y, w, h;
  ReadRectangleArgs(state, x, y, w, h);
  HBITMAP bitmap = CopyRectangleToBitmap(DrawDC, x, y, w, h);
  if (!bitmap) return;
  bool taken = false;
  if (OpenClipboardWaiting(MainWindow)) {
    EmptyClipboard();
    taken = SetClipboardData(CF_BITMAP, bitmap) != nullptr;
    CloseClipboard();
  }
  if (!taken) DeleteObject(bitmap);
}

// CLIPLOADBMP x, y ; mode[, colour]: the clipboard's bitmap drawn in full.
void StmtClipLoadBmp(TInterpretState& state) {
  StatementHandled = true;
  if (RefusedWhilePrinting("CLIPLOADBMP")) return;
  const int32_t x = ReadIntParam(state, ','), y = ReadIntParam(state, TermRest);
  int32_t mode = 0;
  COLORREF transparent = AutomaticTransparent;
  ReadModeAndColour(state, mode, transparent, true);
  if (!OpenClipboardWaiting(MainWindow)) return;
  PictureScale = 1.0;
  HBITMAP held = IsClipboardFormatAvailable(CF_BITMAP)
                     ? static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))
                     : nullptr;
  // A copy keeps the clipboard's own bitmap out of our contexts.
  HBITMAP bitmap = held ? static_cast<HBITMAP>(CopyImage(held, IMAGE_BITMAP, 0, 0, 0)) : nullptr;
  CloseClipboard();
  if (!bitmap) {
    ClearPictureInfo();
    return;
  }
  SetPictureInfo(bitmap);
  const int32_t w = PictureWidth, h = PictureHeight;
  if (mode == -1) {
    DrawBitmapTransparent(DrawDC, bitmap, x, y, w, h, transparent);
    CopyToBacking(x, y, w, h);
  } else {
    HDC from = CreateCompatibleDC(DisplayContext());
    HGDIOBJ old = SelectObject(from, bitmap);
    const DWORD rop = DrawModeToRop(mode);
    DrawBoth([&](HDC dc) { BitBlt(dc, x, y, w, h, from, 0, 0, rop); });
    SelectObject(from, old);
    DeleteDC(from);
  }
  DeleteObject(bitmap);
}
