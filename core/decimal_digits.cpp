// Shortest decimal digits of doubles and singles, and their rounding.
#include "core/decimal_digits.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The shortest digits that read back as the same value of type T, so a
// single shows only the digits a single holds.
// A whole number below this magnitude is held exactly by T, and its
// shortest digits are its decimal digits without trailing zeros.
template <class T>
constexpr T ExactWholeLimit = T(9007199254740992.0);  // 2^53
template <>
constexpr float ExactWholeLimit<float> = 16777216.0f;  // 2^24

// The digits of a whole value below ExactWholeLimit, which the integer
// conversion gives more cheaply than the search for the shortest form.
template <class T>
DecimalDigits WholeDigitsOf(T value) {
  DecimalDigits d;
  d.Negative = std::signbit(value);
  const int64_t magnitude = static_cast<int64_t>(d.Negative ? -value : value);
  const auto result = std::to_chars(d.Digits, d.Digits + sizeof d.Digits, magnitude);
  d.Count = int(result.ptr - d.Digits);
  d.PointPos = d.Count;
  while (d.Count > 1 && d.Digits[d.Count - 1] == '0') --d.Count;
  return d;
}

template <class T>
DecimalDigits ShortestDigitsOf(T value) {
  if (value == std::trunc(value) && std::fabs(value) < ExactWholeLimit<T>) return WholeDigitsOf(value);
  DecimalDigits d;
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const char* p = buf;
  const char* end = result.ptr;
  if (*p == '-') {
    d.Negative = true;
    ++p;
  }
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.') d.Digits[d.Count++] = *p;
  int exponent = 0;
  bool expNegative = false;
  if (p < end) ++p;  // 'e'
  if (p < end && (*p == '-' || *p == '+')) expNegative = *p++ == '-';
  for (; p < end; ++p) exponent = exponent * 10 + (*p - '0');
  d.PointPos = (expNegative ? -exponent : exponent) + 1;
  return d;
}

}  // namespace

DecimalDigits ShortestDigits(double value) { return ShortestDigitsOf(value); }
DecimalDigits ShortestDigits(float value) { return ShortestDigitsOf(value); }

void RoundDigits(DecimalDigits& d, int decimals) {
  const int64_t keep = int64_t(d.PointPos) + decimals;
  if (keep >= d.Count) return;
  const bool up = keep >= 0 && d.Digits[keep] >= '5';
  d.Count = keep > 0 ? int(keep) : 0;
  if (!up) return;
  int i = d.Count - 1;
  while (i >= 0 && d.Digits[i] == '9') d.Digits[i--] = '0';
  if (i >= 0) {
    ++d.Digits[i];
    return;
  }
  // Carry out of the first digit (or nothing was kept): one more leading 1.
  std::memmove(d.Digits + 1, d.Digits, size_t(d.Count));
  d.Digits[0] = '1';
  ++d.Count;
  ++d.PointPos;
}
