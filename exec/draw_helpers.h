// What the drawing, bitmap and print statements share: reading numbers off
// the statement, the window check, print-job scaling, and drawing one
// figure into DrawDC and, when it is another context, into BackingDC.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "core/activation.h"
#include "core/evaluator.h"
#include "gui/main_window.h"

// The next argument's integer form, ended by the terminator.
int32_t ReadIntParam(TInterpretState& state, char terminator);
// The next argument's 64-bit form (handles), ended by the terminator.
int64_t ReadHandleParam(TInterpretState& state, char terminator);
// The next argument as a string value; a number gives its text.
std::string ReadTextParam(TInterpretState& state, char terminator);
// Whether a "," still stands at the top level of the statement's rest.
bool MoreParams();

// Error 237 and false before the main window gave a drawing context.
bool RequireWindowDC();
// Error 221 with the keyword and true while a print job is open.
bool RefusedWhilePrinting(const std::string& keyword);

// A coordinate, width or size multiplied by PRINTRES while printing (taken
// as a 16-bit value, as the shape statements do).
int32_t Scaled(int32_t value);

// Runs draw(dc) for DrawDC, then for BackingDC when that is another context.
template <typename F>
void DrawBoth(F draw) {
  if (DrawDC) draw(DrawDC);
  if (BackingDC && BackingDC != DrawDC) draw(BackingDC);
}

// Copies the rectangle of DrawDC into BackingDC when they differ (after a
// figure was drawn into DrawDC alone).
void CopyToBacking(int32_t x, int32_t y, int32_t width, int32_t height);

// The wide form of the value in EvalResult (a string's ANSI text widened).
std::wstring ResultWideText();
