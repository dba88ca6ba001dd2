// The operators most expressions of numbers use (+, -, *, the comparisons,
// AND, OR and MOD) where no text takes part, inline: the operator step
// (core/operators.cpp) runs them from here, and the prepared evaluation of
// number expressions runs them in its own loop without a call. The forms a
// result is then given are here too.
#pragma once
#include <cstdint>

#include "core/operators.h"
#include "core/values.h"

// The operation of l's operator on l and r (texts too): the result's float
// or 64-bit form (by its type) in r, and its type returned.
uint8_t Operate(const TOperatorEntry& l, TRPar& r);

namespace NumberOperators {

inline bool IsFloatType(uint8_t type) { return type == VT_FLOAT || type == VT_SINGLE; }

// The 64-bit form of an operand: a float's (or single's) is its float form
// truncated, which a number waiting for an operator does not keep.
template <class Value>
int64_t Int64Of(const Value& v) {
  return IsFloatType(v.ValueType) ? DoubleToInt64(v.FloatValue) : v.Int64Value;
}

inline int32_t Low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// +, - or * of two 64-bit integers, wrapping in 64 bits: the one formula of
// these operators on whole numbers, wherever they are worked out.
[[gnu::always_inline]] inline int64_t WholeArithmetic(OpId id, int64_t a, int64_t b) {
  const uint64_t x = uint64_t(a);
  const uint64_t y = uint64_t(b);
  return int64_t(id == OpId::Add ? x + y : id == OpId::Subtract ? x - y : x * y);
}

// Quotient truncated toward zero and remainder with the dividend's sign of
// two whole numbers, the divisor not 0; the most negative value divided by
// -1 wraps to itself (its remainder is 0).
inline int64_t TruncDiv(int64_t a, int64_t b) {
  return b == -1 ? WholeArithmetic(OpId::Subtract, 0, a) : a / b;
}
inline int64_t TruncMod(int64_t a, int64_t b) { return b == -1 ? 0 : a % b; }

// +, - or * of two floats.
[[gnu::always_inline]] inline double FloatArithmetic(OpId id, double a, double b) {
  return id == OpId::Add ? a + b : id == OpId::Subtract ? a - b : a * b;
}

// +, - or * of two operands that are no texts: on the float forms when
// either is a float or single, else on the 64-bit forms, which wrap.
[[gnu::always_inline]] inline uint8_t Arithmetic(OpId id, const TOperatorEntry& l, TRPar& r) {
  if (IsFloatType(l.ValueType) || IsFloatType(r.ValueType)) {
    r.FloatValue = FloatArithmetic(id, l.FloatValue, r.FloatValue);
    return VT_FLOAT;
  }
  r.Int64Value = WholeArithmetic(id, l.Int64Value, r.Int64Value);
  return VT_INT64;
}

// Whether l stands in the comparison's relation to r, compared as floats:
// an unordered pair (NaN) is only unequal.
[[gnu::always_inline]] inline bool FloatsCompare(OpId id, double l, double r) {
  int c;
  if (l < r) c = -1;
  else if (l > r) c = 1;
  else if (l == r) c = 0;
  else return id == OpId::NotEqual;
  return RelationHolds(id, c);
}

// AND or OR, 1 or 0. AND tests the right operand by its 64-bit integer
// form, the left by its float form: 0.5 AND 1 is 1, 1 AND 0.5 is 0.
[[gnu::always_inline]] inline uint8_t Logic(OpId id, const TOperatorEntry& l, TRPar& r) {
  if (id == OpId::And) r.FloatValue = (Int64Of(r) != 0 && l.FloatValue != 0) ? 1 : 0;
  else r.FloatValue = (r.FloatValue != 0 || l.FloatValue != 0) ? 1 : 0;
  return VT_INT;
}

}  // namespace NumberOperators

// Operate, with the operators above run here where no text takes part
// (a text joined or compared, and every other operator, are left to it).
[[gnu::always_inline]] inline uint8_t OperateNumbers(const TOperatorEntry& l, TRPar& r) {
  using namespace NumberOperators;
  const OpId id = l.Operator->Id;
  switch (id) {
    case OpId::Add:
      if (IsTextType(r.ValueType)) break;
      return Arithmetic(id, l, r);
    case OpId::Subtract:
    case OpId::Multiply: return Arithmetic(id, l, r);
    case OpId::Equal:
    case OpId::NotEqual:
    case OpId::Less:
    case OpId::Greater:
    case OpId::LessEqual:
    case OpId::GreaterEqual:
      if (IsTextType(l.ValueType) || IsTextType(r.ValueType)) break;
      r.FloatValue = FloatsCompare(id, l.FloatValue, r.FloatValue) ? 1 : 0;
      return VT_INT;
    case OpId::And:
    case OpId::Or: return Logic(id, l, r);
    case OpId::Mod: {
      // Of the float forms made whole; a divisor of 0 is left to Operate,
      // which reports it.
      const int64_t b = DoubleToInt64(r.FloatValue);
      if (b == 0) break;
      r.Int64Value = TruncMod(DoubleToInt64(l.FloatValue), b);
      return VT_INT64;
    }
    default: break;
  }
  return Operate(l, r);
}

// The other number forms of an operator's result from the one its type
// names (its 64-bit form for VT_INT64, else its float form), its texts
// aside.
inline void RefreshNumberForms(TRPar& r, uint8_t type) {
  using NumberOperators::Low32;
  r.ValueType = type;
  r.IntFormCapped = false;  // a new value, whatever the operands were
  if (type == VT_INT64) {
    r.IntValue = Low32(r.Int64Value);
    r.FloatValue = static_cast<double>(r.Int64Value);
    r.SingleValue = static_cast<float>(r.Int64Value);
  } else {
    r.Int64Value = DoubleToInt64(r.FloatValue);
    r.SingleValue = DoubleToSingle(r.FloatValue);
    r.IntValue = Low32(r.Int64Value);
  }
}

// The operation for a result that only waits for a further operator: its
// float form is made, and its 64-bit form unless it is a float (an operator
// reads a float's 64-bit form from its float form); the others (and the
// texts) are left out of date.
[[gnu::always_inline]] inline void CombineNumberOperands(const TOperatorEntry& l, TRPar& r) {
  const uint8_t type = OperateNumbers(l, r);
  r.ValueType = type;
  r.IntFormCapped = false;
  if (type == VT_INT64) r.FloatValue = static_cast<double>(r.Int64Value);
  else if (type != VT_FLOAT) r.Int64Value = DoubleToInt64(r.FloatValue);
}
