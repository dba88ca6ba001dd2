// Number conversions: STR$, VAL, BIN$, OCT$, HEX$, INT and ROUND. Number
// texts follow the NUMWIDTH and DECIMALS settings and always use ".".
#include <charconv>
#include <cmath>
#include <string>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/number_base.h"
#include "core/values.h"

namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return 99;
}

// The integer at the front of text: an optional sign, then "$" or "0x" for
// hexadecimal, "&" for octal, "%" for binary, then the digits of that base
// up to the first character that is none. Overflow wraps.
int64_t LeadingInteger(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  } else if (i < text.size() && text[i] == '&') {
    base = 8;
    ++i;
  } else if (i < text.size() && text[i] == '%') {
    base = 2;
    ++i;
  }
  uint64_t value = 0;
  for (; i < text.size() && DigitValue(text[i]) < base; ++i)
    value = value * uint64_t(base) + uint64_t(DigitValue(text[i]));
  return negative ? static_cast<int64_t>(0 - value) : static_cast<int64_t>(value);
}

// The floating-point number at the front of text: sign, digits, an optional
// "." with digits, and an exponent only when digits follow its "E".
double LeadingFloat(const std::string& text) {
  size_t i = 0;
  auto digits = [&] {
    const size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i > from;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool any = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    any = digits() || any;
  }
  if (!any) return 0;
  size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits()) end = i;
  }
  // from_chars takes no "+" sign.
  const size_t start = text[0] == '+' ? 1 : 0;
  double value = 0;
  std::from_chars(text.data() + start, text.data() + end, value);
  return value;
}

std::string TrimmedText(std::string text) {
  size_t first = 0, last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= 32) ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) --last;
  return text.substr(first, last - first);
}

void BaseText(TFunctionCall& call, int base) {
  call.FunctionFound = true;
  const int64_t value = ReadInt64Arg(call, ')');
  std::string digits = IntToStrBase(base, 64, false, value);
  digits.erase(0, digits.find_first_not_of(' '));
  SetTextResult(digits);
}

}  // namespace

// STR$(x): a 64-bit integer in decimal, a float, single or wide string in
// fixed point with DECIMALS places, anything else as its 32-bit integer; all
// right-aligned in NUMWIDTH characters.
void FnStr(TFunctionCall& call) {
  call.FunctionFound = true;
  EvalParam(call.Params, ')', EvalMode::Any);
  std::string text;
  switch (EvalResult.ValueType) {
    case VT_INT64:
      IntToText(EvalResult.Int64Value, text);
      break;
    case VT_SINGLE:
      SingleToText(EvalResult.SingleValue, text);
      break;
    case VT_FLOAT:
    case VT_WIDESTRING:
      FloatToText(EvalResult.FloatValue, text);
      break;
    default:
      IntToText(EvalResult.IntValue, text);
  }
  SetTextResult(text);
}

// VAL(x): the number written in the text of x; a float when the text holds
// ".", "E" or "e", else a 64-bit integer. A prefix "$", "&" or "%" selects
// base 16, 8 or 2; a text that stops being a number is read up to there.
void FnVal(TFunctionCall& call) {
  call.FunctionFound = true;
  EvalParam(call.Params, ')', EvalMode::Any);
  const std::string text = TrimmedText(EvalResult.Text);
  const bool isFloat = text.find_first_of(".eE") != std::string::npos;
  if (text.empty()) {
    SetInt64Result(0);
    return;
  }
  const char first = text[0];
  if (first == '$' || first == '&' || first == '%') {
    int error = 0;
    const int base = first == '$' ? 16 : first == '&' ? 8 : 2;
    const int64_t value = StrToIntBase(std::string_view(text).substr(1), base, error);
    if (isFloat) SetFloatResult(static_cast<double>(value));
    else SetInt64Result(value);
    return;
  }
  if (isFloat) SetFloatResult(LeadingFloat(text));
  else SetInt64Result(LeadingInteger(text));
}

void FnBin(TFunctionCall& call) { BaseText(call, 2); }
void FnOct(TFunctionCall& call) { BaseText(call, 8); }
void FnHex(TFunctionCall& call) { BaseText(call, 16); }

// INT(x): truncation toward zero as a 64-bit integer; 0 beyond its range.
void FnInt(TFunctionCall& call) {
  call.FunctionFound = true;
  SetInt64Result(DoubleToInt64(ReadFloatArg(call, ')')));
}

// ROUND(x, n): x rounded to n decimal places (n may be fractional or
// negative), half away from zero, as a float.
void FnRound(TFunctionCall& call) {
  call.FunctionFound = true;
  const double x = ReadFloatArg(call, ',');
  const double n = ReadFloatArg(call, ')');
  const double factor = static_cast<double>(std::pow(10.0L, static_cast<long double>(n)));
  double scaled = 0;
  if (x > 0) scaled = x * factor + 0.5;
  else if (x < 0) scaled = x * factor - 0.5;
  SetFloatResult(std::trunc(scaled) / factor);
}
