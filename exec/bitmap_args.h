// The argument forms of the bitmap statements: a source rectangle, a target
// position or rectangle after ">", a mode after ";" and an optional
// transparent colour.
#pragma once
#include <windows.h>

#include <cstdint>

#include "core/activation.h"
#include "core/evaluator.h"

struct TCopyArgs {
  int32_t X1 = 0, Y1 = 0, W1 = 0, H1 = 0;  // source rectangle
  int32_t X2 = 0, Y2 = 0, W2 = 0, H2 = 0;  // target position (and size when sized)
  int32_t Mode = 0;
  COLORREF Transparent = 0xFFFFFFFF;       // automatic unless a colour was given
};

// x1, y1 - w, h > x, y ; mode[, colour] (withColour) or
// x1, y1 - w1, h1 > x2, y2 - w2, h2 ; mode (sized).
TCopyArgs ReadCopyArgs(TInterpretState& state, bool sized, bool withColour);

// ; mode[, colour] after a position: the mode and the optional colour.
void ReadModeAndColour(TInterpretState& state, int32_t& mode, COLORREF& transparent,
                       bool withColour);

// Whether the brush is selected into one of the drawing contexts.
bool IsBrushSelected(HBRUSH brush);
