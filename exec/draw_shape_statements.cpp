// The shape statements ELLIPSE, RECTANGLE, ROUNDRECT, ARC, CHORD, PIE, the
// line statements MOVETO, LINETO, LINE, and SETPIXEL and FILL. Coordinates
// follow the shared rectangle syntax x1, y1 - x2, y2 ; further points, are
// multiplied by PRINTRES while printing, and each figure is drawn into the
// window and its backing bitmap (once when both are the same context).
#include "core/codes/handlers.h"
#include "core/settings.h"
#include "core/statement_state.h"
#include "exec/draw_helpers.h"
#include "gui/drawing_state.h"
#include "gui/handle_helpers.h"

namespace {

struct TRect4 {
  int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// x1, y1 - x2, y2 (scaled); the last value ends at ";" or the end.
TRect4 ReadRectangle(TInterpretState& state) {
  TRect4 r;
  r.X1 = Scaled(ReadIntParam(state, ','));
  r.Y1 = Scaled(ReadIntParam(state, '-'));
  r.X2 = Scaled(ReadIntParam(state, ','));
  r.Y2 = Scaled(ReadIntParam(state, TermRest));
  return r;
}

// x, y (scaled): one further point after ";".
POINT ReadPoint(TInterpretState& state) {
  POINT p;
  p.x = Scaled(ReadIntParam(state, ','));
  p.y = Scaled(ReadIntParam(state, TermRest));
  return p;
}

using ArcCall = BOOL(WINAPI*)(HDC, int, int, int, int, int, int, int, int);

// The ARC, CHORD and PIE forms: rectangle ; x3, y3 ; x4, y4.
void DrawArcFigure(TInterpretState& state, ArcCall call) {
  StatementHandled = true;
  const TRect4 r = ReadRectangle(state);
  const POINT a = ReadPoint(state), b = ReadPoint(state);
  DrawBoth([&](HDC dc) { call(dc, r.X1, r.Y1, r.X2, r.Y2, a.x, a.y, b.x, b.y); });
}

}  // namespace

void StmtEllipse(TInterpretState& state) {
  StatementHandled = true;
  const TRect4 r = ReadRectangle(state);
  DrawBoth([&](HDC dc) { Ellipse(dc, r.X1, r.Y1, r.X2, r.Y2); });
}

void StmtRectangle(TInterpretState& state) {
  StatementHandled = true;
  const TRect4 r = ReadRectangle(state);
  DrawBoth([&](HDC dc) { Rectangle(dc, r.X1, r.Y1, r.X2, r.Y2); });
}

void StmtRoundRect(TInterpretState& state) {
  StatementHandled = true;
  const TRect4 r = ReadRectangle(state);
  const POINT corner = ReadPoint(state);
  DrawBoth([&](HDC dc) { RoundRect(dc, r.X1, r.Y1, r.X2, r.Y2, corner.x, corner.y); });
}

void StmtArc(TInterpretState& state) { DrawArcFigure(state, Arc); }
void StmtChord(TInterpretState& state) { DrawArcFigure(state, Chord); }
void StmtPie(TInterpretState& state) { DrawArcFigure(state, Pie); }

void StmtMoveTo(TInterpretState& state) {
  StatementHandled = true;
  const POINT p = ReadPoint(state);
  DrawBoth([&](HDC dc) { MoveToEx(dc, p.x, p.y, nullptr); });
}

void StmtLineTo(TInterpretState& state) {
  StatementHandled = true;
  const POINT p = ReadPoint(state);
  DrawBoth([&](HDC dc) { LineTo(dc, p.x, p.y); });
}

void StmtLine(TInterpretState& state) {
  StatementHandled = true;
  const TRect4 r = ReadRectangle(state);
  DrawBoth([&](HDC dc) {
    MoveToEx(dc, r.X1, r.Y1, nullptr);
    LineTo(dc, r.X2, r.Y2);
  });
}

void StmtSetPixel(TInterpretState& state) {
  StatementHandled = true;
  if (!RequireWindowDC()) return;
  const int32_t x = Scaled(ReadIntParam(state, ',')), y = Scaled(ReadIntParam(state, ','));
  const COLORREF colour = ToColorRef(ReadIntParam(state, TermRest));
  DrawBoth([&](HDC dc) { SetPixel(dc, x, y, colour); });
}

// Fills the area around (x, y) up to the border colour with the selected
// brush; a hollow brush fills nothing.
void StmtFill(TInterpretState& state) {
  StatementHandled = true;
  if (!RequireWindowDC()) return;
  const int32_t x = Scaled(ReadIntParam(state, ',')), y = Scaled(ReadIntParam(state, ','));
  const COLORREF border = ToColorRef(ReadIntParam(state, TermRest));
  if (BrushSpec.lbStyle == BS_HOLLOW) return;
  DrawBoth([&](HDC dc) { FloodFill(dc, x, y, border); });
}
