// Reading the argument forms of the bitmap statements.
#include "exec/bitmap_args.h"

#include "core/evaluator.h"
#include "exec/draw_helpers.h"
#include "gui/handle_helpers.h"
#include "gui/main_window.h"
#include "gui/transparent_draw.h"

// Turns statement text into numbers strictly from left to right, each read naming the character
// that ends its value, so the order of the calls is the syntax itself.
void ReadModeAndColour(TInterpretState& state, int32_t& mode, COLORREF& transparent,
                       bool withColour) {
  // Asked before the mode is read, because a following colour changes the mode's terminator from
  // the rest to a comma.
  const bool colour = withColour && MoreParams();
  mode = ReadIntParam(state, colour ? ',' : TermRest);
  transparent = AutomaticTransparent;
  if (colour) transparent = ToColorRef(ReadIntParam(state, TermRest));
}

TCopyArgs ReadCopyArgs(TInterpretState& state, bool sized, bool withColour) {
  TCopyArgs a;
  a.X1 = ReadIntParam(state, ',');
  a.Y1 = ReadIntParam(state, '-');
  a.W1 = ReadIntParam(state, ',');
  a.H1 = ReadIntParam(state, '>');
  a.X2 = ReadIntParam(state, ',');
  if (sized) {
    a.Y2 = ReadIntParam(state, '-');
    a.W2 = ReadIntParam(state, ',');
    a.H2 = ReadIntParam(state, TermRest);
  } else {
    // W2 and H2 keep their 0 here.
    a.Y2 = ReadIntParam(state, TermRest);
  }
  ReadModeAndColour(state, a.Mode, a.Transparent, withColour);
  return a;
}

// StmtMCls asks this before deleting a brush, since GDI objects must not be deleted while
// selected.
bool IsBrushSelected(HBRUSH brush) {
  for (HDC dc : {DrawDC, BackingDC, MainWindowDC, MainBackingDC}) {
    if (dc && GetCurrentObject(dc, OBJ_BRUSH) == brush) return true;
  }
  return false;
}
