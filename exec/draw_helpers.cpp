// Argument reading, checks and two-context drawing shared by the drawing,
// bitmap and print statements.
#include "exec/draw_helpers.h"

#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/values.h"

// Reads arguments through EvalParam, which leaves each value in the shared EvalResult, so callers
// read in written order and copy a value before the next read. The checks raise their own error,
// and the caller only has to return.
int32_t ReadIntParam(TInterpretState& state, char terminator) {
  EvalParam(state.Params, terminator, EvalMode::Any);
  return EvalResult.IntValue;
}

int64_t ReadHandleParam(TInterpretState& state, char terminator) {
  EvalParam(state.Params, terminator, EvalMode::Any);
  return EvalResult.Int64Value;
}

std::string ReadTextParam(TInterpretState& state, char terminator) {
  EvalParam(state.Params, terminator, EvalMode::Any);
  return EvalResult.Text;
}

// The position counts from 1, so 0 means no such comma.
bool MoreParams() { return PosTopLevel(',', StatementArgs) > 0; }

bool RequireWindowDC() {
  if (DrawDC) return true;
  RaiseError(Err::WindowRequired, "");
  return false;
}

bool RefusedWhilePrinting(const std::string& keyword) {
  if (!PrintJobActive) return false;
  RaiseError(Err::ForbiddenWhilePrinting, keyword);
  return true;
}

int32_t Scaled(int32_t value) {
  // With PrintRes 3, a value of 10 becomes 30 during a print job and stays 10 otherwise.
  return PrintJobActive ? value * static_cast<int16_t>(Settings.PrintRes) : value;
}

void CopyToBacking(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (BackingDC && DrawDC && BackingDC != DrawDC)
    BitBlt(BackingDC, x, y, width, height, DrawDC, x, y, SRCCOPY);
}

std::wstring ResultWideText() {
  // Wide text is returned directly, since a detour through ANSI could lose characters outside the
  // code page.
  if (EvalResult.ValueType == VT_WIDESTRING) return EvalResult.WideText;
  std::wstring wide;
  AnsiToWide(EvalResult.Text, wide);
  return wide;
}
