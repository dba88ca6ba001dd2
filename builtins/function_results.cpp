// Function results in all representations.
#include "builtins/function_results.h"

#include "core/values.h"

// Each setter names its one source representation in ValueType and fills that field before
// NormalizeResultInPlace derives the others; Clear comes first, so it cannot wipe the new value.
void SetIntResult(int32_t value) {
  EvalResult.Clear();
  EvalResult.ValueType = VT_INT;
  EvalResult.IntValue = value;
  NormalizeResultInPlace(EvalResult);
}

void SetInt64Result(int64_t value) {
  EvalResult.Clear();
  EvalResult.ValueType = VT_INT64;
  EvalResult.Int64Value = value;
  NormalizeResultInPlace(EvalResult);
}

void SetTextResult(const std::string& text) {
  EvalResult.Clear();
  EvalResult.ValueType = VT_STRING;
  EvalResult.Text = text;
  NormalizeResultInPlace(EvalResult);
}
