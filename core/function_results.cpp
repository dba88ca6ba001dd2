// Function results in all representations.
#include "core/function_results.h"

#include <cstdint>

#include "core/values.h"

// Leaves a handler's value in EvalResult. Each setter clears the result, writes the one field its
// type names, and lets Finish derive the other forms from it. This flag lets Finish put off making
// the texts of plain numbers.
bool BuiltinResultTextsMayWait = false;

namespace {

void Finish(uint8_t type) {
  EvalResult.ValueType = type;
  if (BuiltinResultTextsMayWait && IsPlainNumberType(type)) {
    NormalizeNumberForms(EvalResult);
    EvalResultTextsPending = PendingTexts::Normalised;
  } else {
    NormalizeResultInPlace(EvalResult);
  }
}

}  // namespace

void SetIntResult(int32_t value) {
  EvalResult.Clear();
  EvalResult.IntValue = value;
  Finish(VT_INT);
}

void SetLongResult(int32_t value) {
  EvalResult.Clear();
  EvalResult.IntValue = value;
  Finish(VT_LONG);
}

void SetInt64Result(int64_t value) {
  EvalResult.Clear();
  EvalResult.Int64Value = value;
  Finish(VT_INT64);
}

void SetByteCountResult(int64_t value) {
  EvalResult.Clear();
  EvalResult.Int64Value = value;
  // Must stand between Clear and Finish, which derives the 32-bit form: 3000000000 then gives
  // 2147483647 there.
  EvalResult.IntFormCapped = true;
  Finish(VT_INT64);
}

void SetFloatResult(double value) {
  EvalResult.Clear();
  EvalResult.FloatValue = value;
  Finish(VT_FLOAT);
}

void SetTextResult(const std::string& text) {
  EvalResult.Clear();
  // The text must not be EvalResult.Text itself, which Clear has just emptied.
  EvalResult.Text = text;
  Finish(VT_STRING);
}

std::string& StartTextResult() {
  EvalResult.Clear();
  return EvalResult.Text;
}

void FinishTextResult() { Finish(VT_STRING); }

void SetWideTextResult(const std::wstring& text) {
  EvalResult.Clear();
  EvalResult.WideText = text;
  Finish(VT_WIDESTRING);
}

void SetArrayResult(int32_t arrayIndex) {
  EvalResult.Clear();
  EvalResult.IntValue = arrayIndex;
  Finish(VT_WHOLEARRAY);
}
