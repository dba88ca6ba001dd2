// TBOX a, b - c, d; style: a frame of box characters on the text screen, with
// its first corner at row a, column b and its opposite corner at row c,
// column d.
#include <string>

#include "core/settings.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "gui/drawing_state.h"
#include "gui/main_window.h"
#include "gui/text_screen.h"

namespace {
constexpr int MaxExtent = 255;

char StyleLetter(int32_t style) {
  static const char Letters[] = "EDHNIJK";
  return style >= 0 && style <= 6 ? Letters[style] : 'E';
}
}  // namespace

// A box whose extent lies outside 0 to 255 cells (a second corner before the
// first, say) is not drawn.
void StmtTBox(TInterpretState& state) {
  StatementHandled = true;
  if (PrintJobActive) RaiseError(Err::ForbiddenWhilePrinting, "TBOX");
  EvalParam(state.Params, ',', EvalMode::Any);
  const int32_t a = EvalResult.IntValue;
  EvalParam(state.Params, '-', EvalMode::Any);
  const int32_t b = EvalResult.IntValue;
  EvalParam(state.Params, ',', EvalMode::Any);
  const int32_t c = EvalResult.IntValue;
  int32_t d, style = 0;
  if (PosTopLevel(';', StatementArgs) > 0) {
    EvalParam(state.Params, ';', EvalMode::Any);
    d = EvalResult.IntValue;
    EvalParam(state.Params, TermRest, EvalMode::Any);
    style = EvalResult.IntValue;
  } else {
    EvalParam(state.Params, TermRest, EvalMode::Any);
    d = EvalResult.IntValue;
  }
  // The text grid is laid when the window is made; the bounds need it.
  EnsureMainWindow();
  if (a < 0 || b < 0 || c > TextRows || d > TextColumns) {
    RaiseError(Err::BoxOutsideWindow, "");
    return;
  }
  const int32_t height = c - a + 1, width = d - b + 1;
  if (height < 0 || height > MaxExtent || width < 0 || width > MaxExtent) return;
  WindowDrawingScope window;  // inside STARTPAINT the box goes to the text window
  DrawTextBox(a, b, width, StyleLetter(style), height);
}
