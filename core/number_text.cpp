// Numbers to text: integers in decimal, floats and singles in fixed-point
// notation with DECIMALS digits after ".", all right-aligned in at least
// NUMWIDTH characters. The C locale plays no part: the point is always ".".
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/decimal_digits.h"
#include "core/settings.h"
#include "core/values.h"

namespace {

// Writes body right-aligned in a field of at least NUMWIDTH characters.
void PutInField(const char* body, size_t length, std::string& out) {
  const int width = Settings.NumWidth;
  if (width <= 0 || size_t(width) <= length) {
    out.assign(body, length);
    return;
  }
  out.assign(size_t(width) - length, ' ');
  out.append(body, length);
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

void IntToTexts(int64_t value, std::string& text, std::wstring& wide) {
  char buf[24];
  const size_t n = size_t(std::to_chars(buf, buf + sizeof buf, value).ptr - buf);
  const int width = Settings.NumWidth;
  if (width > 0 && size_t(width) > n) {
    PutInField(buf, n, text);
    WidenNumberText(text, wide);
    return;
  }
  // A few characters are copied here one by one: under Wine the C runtime's
  // copy routine costs more than such a copy itself, and the storage of both
  // texts mostly has the size already.
  if (text.size() != n) text.resize(n);
  if (wide.size() != n) wide.resize(n);
  char* t = text.data();
  wchar_t* w = wide.data();
  for (size_t i = 0; i < n; ++i) {
    t[i] = buf[i];
    w[i] = static_cast<unsigned char>(buf[i]);
  }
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
