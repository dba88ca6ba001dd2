// Reading numbers from text: the integer rule (decimal, or "$"/"x"/"0x" hex,
// "&" octal, "%" binary, two's complement over the destination width) and the
// float rule (decimal with optional fraction and exponent, "." always). Both
// are strict: nothing may follow the number.
#include <charconv>
#include <climits>
#include <cstdint>

#include "core/text_helpers.h"
#include "core/values.h"

namespace {

// Texts this long or longer are no number.
constexpr size_t NumberTextLimit = 256;

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }
bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

unsigned DigitValue(char c) {
  if (c >= '0' && c <= '9') return unsigned(c - '0');
  if (c >= 'A' && c <= 'F') return unsigned(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return unsigned(c - 'a' + 10);
  return 99;
}

// The result of one scan by the integer rule, before any range check.
struct IntScan {
  bool IsNumber = false;
  bool Negative = false;
  bool Decimal = true;
  bool TooWide = false;     // the digits need more than 64 bits
  uint64_t Magnitude = 0;
};

IntScan ScanInteger(const std::string& text) {
  IntScan scan;
  const size_t n = text.size();
  if (n >= NumberTextLimit) return scan;
  size_t i = 0;
  while (i < n && IsBlankOrTab(text[i])) ++i;
  if (i < n && (text[i] == '-' || text[i] == '+')) scan.Negative = text[i++] == '-';
  unsigned base = 10;
  if (i < n) {
    const char c = text[i];
    if (c == '$' || c == 'x' || c == 'X') {
      base = 16;
      ++i;
    } else if (c == '%') {
      base = 2;
      ++i;
    } else if (c == '&') {
      base = 8;
      ++i;
    } else if (c == '0' && i + 1 < n && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
      base = 16;
      i += 2;
    }
  }
  if (i == n) return scan;  // no digits at all
  for (; i < n; ++i) {
    const unsigned d = DigitValue(text[i]);
    if (d >= base) return scan;
    if (scan.TooWide) continue;
    if (scan.Magnitude > (UINT64_MAX - d) / base)
      scan.TooWide = true;
    else
      scan.Magnitude = scan.Magnitude * base + d;
  }
  scan.Decimal = base == 10;
  scan.IsNumber = true;
  return scan;
}

// A decimal text must lie in the signed range; other bases may fill all 32
// bits and are taken as two's complement.
bool ToInt32(const IntScan& scan, int32_t& out) {
  out = 0;
  if (!scan.IsNumber || scan.TooWide) return false;
  const uint64_t limit = scan.Decimal ? (scan.Negative ? 0x80000000u : 0x7FFFFFFFu) : 0xFFFFFFFFu;
  if (scan.Magnitude > limit) return false;
  uint32_t bits = static_cast<uint32_t>(scan.Magnitude);
  if (scan.Negative) bits = 0u - bits;
  out = static_cast<int32_t>(bits);
  return true;
}

bool ToInt64(const IntScan& scan, int64_t& out) {
  out = 0;
  if (!scan.IsNumber || scan.TooWide) return false;
  if (scan.Decimal && scan.Magnitude > (scan.Negative ? 0x8000000000000000u : 0x7FFFFFFFFFFFFFFFu))
    return false;
  uint64_t bits = scan.Magnitude;
  if (scan.Negative) bits = 0u - bits;
  out = static_cast<int64_t>(bits);
  return true;
}

}  // namespace

bool ReadInt64Text(const std::string& text, int64_t& out) { return ToInt64(ScanInteger(text), out); }

bool ReadInt32Text(const std::string& text, int32_t& out) { return ToInt32(ScanInteger(text), out); }

void ReadIntegerForms(const std::string& text, int32_t& int32Form, int64_t& int64Form) {
  const IntScan scan = ScanInteger(text);
  ToInt32(scan, int32Form);
  ToInt64(scan, int64Form);
}

void ReadTextNumberForms(const std::string& text, int32_t& int32Form, int64_t& int64Form,
                         double& floatForm) {
  const IntScan scan = ScanInteger(text);
  ToInt32(scan, int32Form);
  ToInt64(scan, int64Form);
  if (scan.IsNumber && scan.Decimal && !scan.TooWide) {
    // The float rule reads the same digits, with nothing around them but
    // the blanks and sign both rules take: the nearest double of the same
    // whole number.
    const double magnitude = double(scan.Magnitude);
    floatForm = scan.Negative ? -magnitude : magnitude;
    return;
  }
  ReadFloatText(text, floatForm);
}

// Our own scanner checks the syntax; the checked digits are then converted by
// from_chars, which rounds correctly and ignores the C locale. A value beyond
// the double range is no number; one too small for a double reads as 0.
bool ReadFloatText(const std::string& text, double& out) {
  out = 0;
  const size_t n = text.size();
  if (n >= NumberTextLimit) return false;
  size_t i = 0;
  while (i < n && IsBlankOrTab(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const size_t mantissaStart = i;

  // leadPower: the power of ten of the first significant digit, used only to
  // tell an overflow from an underflow.
  int leadPower = INT_MIN;
  int intDigits = 0, fracDigits = 0;
  for (; i < n && IsDecimalDigit(text[i]); ++i) {
    if (leadPower == INT_MIN && text[i] != '0') leadPower = 0;
    if (leadPower != INT_MIN) ++leadPower;
    ++intDigits;
  }
  if (leadPower != INT_MIN) --leadPower;
  if (i < n && text[i] == '.') {
    ++i;
    for (; i < n && IsDecimalDigit(text[i]); ++i) {
      ++fracDigits;
      if (leadPower == INT_MIN && text[i] != '0') leadPower = -fracDigits;
    }
  }
  if (intDigits + fracDigits == 0) return false;
  int exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) expNegative = text[i++] == '-';
    const size_t expStart = i;
    for (; i < n && IsDecimalDigit(text[i]); ++i)
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    if (i == expStart) return false;
    if (expNegative) exponent = -exponent;
  }
  if (i != n) return false;

  double value = 0;
  const char* first = text.data() + mantissaStart;
  const char* last = text.data() + n;
  const auto result = std::from_chars(first, last, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    if (leadPower == INT_MIN || leadPower + exponent < 0) return true;  // underflow: 0
    return false;
  }
  if (result.ec != std::errc() || result.ptr != last) return false;
  out = negative ? -value : value;
  return true;
}

int32_t ParseIntSafe(const std::string& text) {
  int32_t value = 0;
  ReadInt32Text(Trim(text), value);
  return value;
}

double ParseFloatSafe(const std::string& text) {
  double value = 0;
  ReadFloatText(Trim(text), value);
  return value;
}
