// The drawing tools: USEPEN, USEBRUSH, USEFONT, SETFONT, SETDIALOGFONT,
// TEXTCOLOR, and DRAWTEXT with its three forms. A new pen, brush or font is
// selected into both drawing contexts and the one it replaces is deleted.
#include <string>

#include "core/codes/handlers.h"
#include "core/evaluator.h"
#include "core/settings.h"
#include "core/statement_state.h"
#include "core/values.h"
#include "exec/draw_helpers.h"
#include "gui/drawing_state.h"
#include "gui/handle_helpers.h"

void StmtUsePen(TInterpretState& state) {
  StatementHandled = true;
  if (!RequireWindowDC()) return;
  const int32_t style = ReadIntParam(state, ',');
  int32_t width = ReadIntParam(state, ',');
  const COLORREF colour = ToColorRef(ReadIntParam(state, TermRest));
  // Style 0 is a solid pen and scales at any width, while other styles scale only above 1. With a
  // PrintRes of 4, a solid pen of 1 becomes 4, but a dashed pen of 1 stays 1, since CreatePen
  // gives dashes only up to a width of 1.
  if (PrintJobActive && (width > 1 || style == 0)) width *= Settings.PrintRes;
  HPEN pen = CreatePen(style, width, colour);
  // The new pen replaces the old one in both contexts first; only then may the old one be deleted.
  DrawBoth([&](HDC dc) { SelectObject(dc, pen); });
  if (CurrentPen) DeleteObject(CurrentPen);
  CurrentPen = pen;
}

// Style 0 hollow, 1 solid, 2 and above hatched with hatch style - 2; a
// negative style keeps the previous one.
void StmtUseBrush(TInterpretState& state) {
  StatementHandled = true;
  if (!RequireWindowDC()) return;
  const int32_t style = ReadIntParam(state, ',');
  const COLORREF colour = ToColorRef(ReadIntParam(state, TermRest));
  if (style == 0) {
    BrushSpec.lbStyle = BS_HOLLOW;
  } else if (style == 1) {
    BrushSpec.lbStyle = BS_SOLID;
  } else if (style >= 2) {
    BrushSpec.lbStyle = BS_HATCHED;
    // Style 2 gives hatch 0, horizontal lines, and style 7 gives hatch 5, the diagonal cross.
    BrushSpec.lbHatch = static_cast<ULONG_PTR>(style - 2);
  }
  // BrushSpec outlives the statement: a negative style takes the new colour with the style kept
  // here, and FILL reads lbStyle to skip hollow brushes.
  BrushSpec.lbColor = colour;
  HBRUSH brush = CreateBrushIndirect(&BrushSpec);
  DrawBoth([&](HDC dc) { SelectObject(dc, brush); });
  if (CurrentBrush) DeleteObject(CurrentBrush);
  CurrentBrush = brush;
}

void StmtUseFont(TInterpretState& state) {
  StatementHandled = true;
  if (!RequireWindowDC()) return;
  EvalParam(state.Params, ',', EvalMode::Any);
  // EvalResult is shared by all evaluations, so the name is copied before the next parameters are
  // read.
  const std::string face = EvalResult.Text;
  const int32_t height = Scaled(ReadIntParam(state, ','));
  const int32_t width = Scaled(ReadIntParam(state, ','));
  const int32_t bold = ReadIntParam(state, ',');
  const int32_t italic = ReadIntParam(state, ',');
  const int32_t underline = ReadIntParam(state, TermRest);
  // Escapement and orientation get the same value, so the line of text and its characters turn
  // together. A width of 0 lets Windows choose one that fits the height.
  HFONT font = CreateFontA(height, width, Settings.FontOrientation, Settings.FontOrientation,
                           bold ? FW_BOLD : FW_NORMAL, italic ? 1 : 0, underline ? 1 : 0, 0,
                           static_cast<DWORD>(Settings.Charset), OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, face.c_str());
  DrawBoth([&](HDC dc) { SelectObject(dc, font); });
  if (CurrentFont) DeleteObject(GdiHandle<HFONT>(CurrentFont));
  // CurrentFont holds the handle as a number, which lets SETDIALOGFONT copy it straight into
  // DialogFont.
  CurrentFont = GdiValue(font);
}

void StmtSetFont(TInterpretState& state) {
  StatementHandled = true;
  const int64_t window = ReadHandleParam(state, ',');
  const int64_t font = ReadHandleParam(state, TermRest);
  // The cast through uint32_t keeps the low 32 bits without sign extension. The final 1 asks the
  // control to redraw at once, and the control does not take ownership of the font.
  SendMessageA(GdiHandle<HWND>(window), WM_SETFONT, static_cast<WPARAM>(static_cast<uint32_t>(font)),
               1);
}

void StmtSetDialogFont(TInterpretState& state) {
  StatementHandled = true;
  const uint32_t n = static_cast<uint32_t>(ReadHandleParam(state, TermRest));
  UseDialogFont = n != 0;
  // 0 turns the dialog font off, 1 takes the font last made by USEFONT, and any other number is
  // itself used as the font handle.
  DialogFont = n == 1 ? CurrentFont : n;
}

// Text colour of both contexts; a background of -1 draws text transparent.
void StmtTextColor(TInterpretState& state) {
  StatementHandled = true;
  const COLORREF text = ToColorRef(ReadIntParam(state, ','));
  const int32_t background = ReadIntParam(state, TermRest);
  DrawBoth([&](HDC dc) {
    SetTextColor(dc, text);
    if (background == -1) {
      SetBkMode(dc, TRANSPARENT);
    } else {
      // The mode persists in the context, so it must be set back to opaque after an earlier -1, or
      // the background colour would not show.
      SetBkMode(dc, OPAQUE);
      SetBkColor(dc, ToColorRef(background));
    }
  });
}

namespace {

// Form C: DrawTextW into the rectangle; with DT_CALCRECT the text is measured
// first and drawn into the measured rectangle, and its height is kept.
void DrawTextInRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, std::wstring text,
                         UINT format) {
  RECT box = {Scaled(x1), Scaled(y1), Scaled(x2), Scaled(y2)};
  const bool measure = (format & DT_CALCRECT) != 0;
  DrawBoth([&](HDC dc) {
    const UINT saved = GetTextAlign(dc);
    // DrawTextW expects left and top alignment, but the alignment form of DRAWTEXT may have left
    // another one set. The previous value is put back at the end.
    SetTextAlign(dc, TA_LEFT);
    // Each context starts from its own copy, because measuring changes the rectangle.
    RECT r = box;
    if (measure) {
      // With DT_CALCRECT this call draws nothing and only fits r to the text; the second call,
      // without the flag, draws into the result.
      DrawTextW(dc, text.data(), static_cast<int>(text.size()), &r, format);
      const int height =
          DrawTextW(dc, text.data(), static_cast<int>(text.size()), &r, format & ~DT_CALCRECT);
      if (dc == DrawDC) {
        // The height is kept from DrawDC alone and converted back to unscaled units: 96 printed at
        // a PrintRes of 4 is kept as 24. The test also avoids a division by zero.
        DrawTextHeight = PrintJobActive && Settings.PrintRes ? height / Settings.PrintRes : height;
      }
    } else {
      DrawTextW(dc, text.data(), static_cast<int>(text.size()), &r, format);
    }
    SetTextAlign(dc, saved);
  });
}

}  // namespace

// x, y, text / x, y, text, alignment / x1, y1, x2, y2, text, format.
void StmtDrawText(TInterpretState& state) {
  StatementHandled = true;
  if (!RequireWindowDC()) return;
  const int32_t x = ReadIntParam(state, ',');
  const int32_t y = ReadIntParam(state, ',');
  if (!MoreParams()) {
    EvalParam(state.Params, TermRest, EvalMode::Any);
    const std::wstring text = ResultWideText();
    DrawBoth([&](HDC dc) { TextOutW(dc, Scaled(x), Scaled(y), text.data(), int(text.size())); });
    return;
  }
  EvalParam(state.Params, ',', EvalMode::Any);
  // The type of the third parameter selects the form: a string is the text with an alignment after
  // it, and anything else is taken as x2.
  if (EvalResult.ValueType == VT_STRING || EvalResult.ValueType == VT_WIDESTRING) {
    const std::wstring text = ResultWideText();
    const UINT align = static_cast<UINT>(ReadIntParam(state, TermRest));
    DrawBoth([&](HDC dc) {
      // The alignment stays set in the context, so a later DRAWTEXT with three parameters is
      // placed by it too.
      SetTextAlign(dc, align);
      TextOutW(dc, Scaled(x), Scaled(y), text.data(), int(text.size()));
    });
    return;
  }
  const int32_t x2 = EvalResult.IntValue;
  const int32_t y2 = ReadIntParam(state, ',');
  EvalParam(state.Params, ',', EvalMode::Any);
  const std::wstring text = ResultWideText();
  UINT format = static_cast<UINT>(ReadIntParam(state, TermRest));
  // A y2 of 0 means the height is not given: the text is measured, and the bottom edge follows
  // from its lines.
  if (y2 == 0) format |= DT_CALCRECT;
  DrawTextInRectangle(x, y, x2, y2, text, format);
}
