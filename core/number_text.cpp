// Numbers to text: integers in decimal, floats and singles in fixed-point
// notation with DECIMALS digits after ".", all right-aligned in at least
// NUMWIDTH characters. The C locale plays no part: the point is always ".".
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/settings.h"
#include "core/values.h"

namespace {

// Writes body right-aligned in a field of at least NUMWIDTH characters.
void PutInField(const char* body, size_t length, std::string& out) {
  const int width = Settings.NumWidth;
  const size_t field = width > 0 && size_t(width) > length ? size_t(width) : length;
  out.assign(field - length, ' ');
  out.append(body, length);
}

// A finite value as significant decimal digits and the position of the
// point: value = 0.Digits * 10^PointPos.
struct DecimalDigits {
  char Digits[48];
  int Count = 0;
  int PointPos = 0;
  bool Negative = false;
};

// The shortest digits that read back as the same value of type T, so a
// single shows only the digits a single holds.
template <class T>
DecimalDigits ShortestDigits(T value) {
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

// Rounds to `decimals` places after the point, half away from zero.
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

void FixedText(DecimalDigits d, std::string& out) {
  const int decimals = Settings.Decimals > 0 ? Settings.Decimals : 0;
  RoundDigits(d, decimals);
  bool nonZero = false;
  for (int i = 0; i < d.Count; ++i) nonZero = nonZero || d.Digits[i] != '0';
  const bool minus = d.Negative && nonZero;  // no "-0.00"
  const size_t intLength = d.PointPos > 0 ? size_t(d.PointPos) : 1;
  const size_t length = (minus ? 1 : 0) + intLength + (decimals > 0 ? 1 + size_t(decimals) : 0);
  const int width = Settings.NumWidth;
  const size_t field = width > 0 && size_t(width) > length ? size_t(width) : length;

  out.assign(field, ' ');
  char* p = out.data() + (field - length);
  if (minus) *p++ = '-';
  auto digitAt = [&](int64_t index) { return index >= 0 && index < d.Count ? d.Digits[index] : '0'; };
  if (d.PointPos <= 0)
    *p++ = '0';
  else
    for (int64_t i = 0; i < d.PointPos; ++i) *p++ = digitAt(i);
  if (decimals > 0) {
    *p++ = '.';
    for (int64_t i = 0; i < decimals; ++i) *p++ = digitAt(int64_t(d.PointPos) + i);
  }
}

// NaN and the infinities have no digits; they get a word of their own.
bool NonFiniteText(double value, std::string& out) {
  if (std::isnan(value)) {
    PutInField("NaN", 3, out);
    return true;
  }
  if (std::isinf(value)) {
    if (value < 0)
      PutInField("-Inf", 4, out);
    else
      PutInField("Inf", 3, out);
    return true;
  }
  return false;
}

}  // namespace

void IntToText(int64_t value, std::string& out) {
  char buf[24];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  PutInField(buf, size_t(result.ptr - buf), out);
}

void FloatToText(double value, std::string& out) {
  if (!NonFiniteText(value, out)) FixedText(ShortestDigits(value), out);
}

void SingleToText(float value, std::string& out) {
  if (!NonFiniteText(value, out)) FixedText(ShortestDigits(value), out);
}

std::string IntToText(int64_t value) {
  std::string out;
  IntToText(value, out);
  return out;
}

std::string FloatToText(double value) {
  std::string out;
  FloatToText(value, out);
  return out;
}

std::string SingleToText(float value) {
  std::string out;
  SingleToText(value, out);
  return out;
}
