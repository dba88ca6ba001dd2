// The number-reading rule on operands, number operands into EvalResult and
// the negation of an operand's value.
#include "core/number_operand.h"

#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/value_text.h"

namespace {

// Recognises number operands, stores them in EvalResult and negates values. NumberTextStop only
// measures how far a number reaches, while ReadNumberOperand chooses the float or integer reader
// by the text's form. NegateResult works on whichever TRPar it is given.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int NumberTextStop(const std::string& s, size_t start) {
  const size_t n = s.size();
  size_t i = start;
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && IsDigit(s[i])) ++i, ++digits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 1;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
    size_t k = j;
    while (k < n && IsDigit(s[k])) ++k;
    // An exponent letter counts only with a digit after it: 1E+ stops at the E and gives 2, 1E+5
    // is read whole and gives 4.
    if (k > j) i = k;
  }
  return i >= n ? static_cast<int>(n) : static_cast<int>(i) + 1;
}

bool ReadNumberOperand(const std::string& op) {
  if (op.empty() || op[0] == 'x' || op[0] == 'X') return false;
  bool isFloat = op.find('.') != std::string::npos;
  for (size_t i = 1; i < op.size() && !isFloat; ++i)
    if (op[i] == 'e' || op[i] == 'E') isFloat = true;
  TRPar& r = EvalResult;
  if (isFloat) {
    // The reader zeroes its output before checking, so a rejected text leaves FloatValue at 0.
    if (!ReadFloatText(op, r.FloatValue)) return false;
    r.ValueType = VT_FLOAT;
    return true;
  }
  if (!ReadInt64Text(op, r.Int64Value)) return false;
  r.ValueType = VT_INT64;
  return true;
}

void NegateResult(TRPar& r) {
  MakeWhole(r);
  if (r.ValueType >= VT_OBJECT) {
    RaiseError(Err::BadOperator, "");
    return;
  }
  // Subtracting as unsigned lets the most negative value wrap to itself, where signed negation
  // would overflow.
  r.IntValue = int32_t(0u - uint32_t(r.IntValue));
  r.Int64Value = int64_t(0u - uint64_t(r.Int64Value));
  r.SingleValue = -r.SingleValue;
  r.FloatValue = -r.FloatValue;
  r.Text.insert(0, 1, '-');
  r.WideText.insert(0, 1, L'-');
}
