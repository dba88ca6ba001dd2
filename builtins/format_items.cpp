// The one printf-like item of FORMAT$ and the general number form:
//   %[-][width][.precision]type
// D decimal, U unsigned decimal, X hexadecimal (precision: at least that
// many digits, zero-filled); P the low 32 bits as 8 hexadecimal digits;
// E scientific and G general (precision: significant digits, at most 17);
// F fixed and N fixed with thousands separators (precision: decimals,
// default 2, at most 18 and 17); M the locale's currency form (precision:
// decimals, default the locale's, at most 18). A text shorter than the
// width gets blanks before it, or after it with "-".
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "builtins/number_formats.h"
#include "core/decimal_digits.h"

namespace {

constexpr int64_t MaxFieldSize = 32767;

struct TItem {
  bool LeftAlign = false;
  int64_t Width = 0;
  int64_t Precision = -1;  // -1: none given
  char Type = 'D';
};

// Reads the item that begins with the "%" at `at`: "-", digits, "." and
// digits, a type letter of the item pattern. Its length, 0 when there is no
// such item.
size_t ReadItem(std::string_view text, size_t at, TItem& item) {
  size_t i = at + 1;
  auto number = [&](int64_t& value) {
    value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      if (value <= MaxFieldSize) value = value * 10 + (text[i] - '0');
      ++i;
    }
  };
  if (i < text.size() && text[i] == '-') {
    item.LeftAlign = true;
    ++i;
  }
  number(item.Width);
  if (i < text.size() && text[i] == '.') {
    ++i;
    number(item.Precision);
  }
  constexpr std::string_view Letters = "FEGMNBDUXPfegmnduxp";
  if (i >= text.size() || Letters.find(text[i]) == std::string_view::npos) return 0;
  item.Type = char(std::toupper(static_cast<unsigned char>(text[i])));
  return i + 1 - at;
}

bool IsIntegerType(char type) { return type == 'D' || type == 'U' || type == 'X' || type == 'P'; }

// "NaN", "Inf" and "-Inf", as the number texts of the system write them;
// empty for a finite value.
std::string NonFiniteWord(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
  return std::string();
}

std::string DigitsOf(uint64_t value, unsigned base, size_t minDigits) {
  std::string text;
  do {
    text.insert(text.begin(), "0123456789ABCDEF"[value % base]);
    value /= base;
  } while (value != 0);
  if (text.size() < minDigits) text.insert(0, minDigits - text.size(), '0');
  return text;
}

char DigitAt(const DecimalDigits& d, int64_t index) {
  return index >= 0 && index < d.Count ? d.Digits[index] : '0';
}

// The magnitude of value with `decimals` places, its integer digits grouped
// by `group` (none when empty); negative is set when the rounded value is not
// zero and below it.
std::string FixedMagnitude(double value, int decimals, const TNumberLocale& locale,
                           const std::string& group, bool& negative) {
  DecimalDigits d = ShortestDigits(value);
  RoundDigits(d, decimals);
  std::string integer;
  for (int64_t i = 0; i < d.PointPos; ++i) integer += DigitAt(d, i);
  if (integer.empty()) integer = "0";
  std::string text;
  for (size_t i = 0; i < integer.size(); ++i) {
    text += integer[i];
    const size_t rest = integer.size() - 1 - i;
    if (rest > 0 && rest % 3 == 0) text += group;
  }
  bool nonZero = false;
  for (int i = 0; i < d.Count; ++i) nonZero = nonZero || d.Digits[i] != '0';
  negative = d.Negative && nonZero;
  if (decimals > 0) {
    text += locale.DecimalSeparator;
    for (int64_t i = 0; i < decimals; ++i) text += DigitAt(d, int64_t(d.PointPos) + i);
  }
  return text;
}

// The value rounded to `digits` significant digits: first digit, separator,
// the others (trailing zeros dropped when strip is set), "E", the sign and at
// least minExponentDigits exponent digits.
std::string Scientific(double value, int digits, int minExponentDigits, bool strip,
                       const TNumberLocale& locale) {
  DecimalDigits d = ShortestDigits(value);
  int exponent = 0;
  bool zero = true;
  for (int i = 0; i < d.Count; ++i) zero = zero && d.Digits[i] == '0';
  if (!zero) {
    RoundDigits(d, digits - d.PointPos);
    exponent = d.PointPos - 1;
  }
  std::string mantissa;
  for (int i = 1; i < digits; ++i) mantissa += DigitAt(d, i);
  if (strip)
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
  std::string text = d.Negative && !zero ? "-" : "";
  text += DigitAt(d, 0);
  if (!mantissa.empty()) text += locale.DecimalSeparator + mantissa;
  text += exponent < 0 ? "E-" : "E+";
  text += DigitsOf(uint64_t(std::abs(exponent)), 10, size_t(std::max(minExponentDigits, 1)));
  return text;
}

// The currency form of the locale around the magnitude.
std::string Currency(double value, int decimals, const TNumberLocale& locale) {
  static const char* const Positive[] = {"SN", "NS", "S N", "N S"};
  static const char* const Negative[] = {"(SN)", "-SN",  "S-N",  "SN-",   "(NS)",  "-NS",
                                         "N-S",  "NS-",  "-N S", "-S N",  "N S-",  "S N-",
                                         "S -N", "N- S", "(S N)", "(N S)"};
  bool negative = false;
  const std::string number = FixedMagnitude(value, decimals, locale, locale.ThousandSeparator, negative);
  const int form = negative ? locale.NegativeCurrencyFormat : locale.CurrencyFormat;
  const char* layout = negative ? Negative[form >= 0 && form < 16 ? form : 0]
                                : Positive[form >= 0 && form < 4 ? form : 0];
  std::string text;
  for (const char* p = layout; *p; ++p) {
    if (*p == 'S') text += locale.CurrencySymbol;
    else if (*p == 'N') text += number;
    else text += *p;
  }
  return text;
}

std::string FloatItem(const TItem& item, double value, const TNumberLocale& locale) {
  const std::string word = NonFiniteWord(value);
  if (!word.empty()) return word;
  auto precision = [&](int64_t missing, int64_t most) {
    return int(item.Precision < 0 ? missing : std::min(item.Precision, most));
  };
  bool negative = false;
  switch (item.Type) {
    case 'E': return Scientific(value, std::max(precision(17, 17), 1), 3, false, locale);
    case 'G': return GeneralNumber(value, std::max(precision(17, 17), 1), 3, locale);
    case 'M': return Currency(value, precision(locale.CurrencyDigits, 18), locale);
    case 'N': {
      const std::string text =
          FixedMagnitude(value, precision(2, 17), locale, locale.ThousandSeparator, negative);
      return negative ? "-" + text : text;
    }
    default: {
      const std::string text = FixedMagnitude(value, precision(2, 18), locale, "", negative);
      return negative ? "-" + text : text;
    }
  }
}

std::string IntegerItem(const TItem& item, int64_t integer) {
  const size_t minDigits = item.Precision > 0 ? size_t(item.Precision) : 0;
  const uint64_t bits = uint64_t(integer);
  switch (item.Type) {
    case 'U': return DigitsOf(bits, 10, minDigits);
    case 'X': return DigitsOf(bits, 16, minDigits);
    case 'P': return DigitsOf(bits & 0xFFFFFFFFu, 16, 8);  // the low 32 bits
    default:
      return integer < 0 ? "-" + DigitsOf(0 - bits, 10, minDigits) : DigitsOf(bits, 10, minDigits);
  }
}

}  // namespace

std::string GeneralNumber(double value, int digits, int minExponentDigits,
                          const TNumberLocale& locale) {
  const std::string word = NonFiniteWord(value);
  if (!word.empty()) return word;
  DecimalDigits d = ShortestDigits(value);
  bool zero = true;
  for (int i = 0; i < d.Count; ++i) zero = zero && d.Digits[i] == '0';
  if (zero) return "0";
  RoundDigits(d, digits - d.PointPos);
  if (d.PointPos > digits || d.PointPos < -4)
    return Scientific(value, digits, minExponentDigits, true, locale);
  std::string text = d.Negative ? "-" : "";
  if (d.PointPos <= 0) text += '0';
  for (int64_t i = 0; i < d.PointPos; ++i) text += DigitAt(d, i);
  std::string decimals;
  for (int64_t i = std::max(d.PointPos, 0); i < d.Count; ++i) decimals += DigitAt(d, i);
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  if (!decimals.empty()) {
    text += locale.DecimalSeparator;
    if (d.PointPos < 0) text.append(size_t(-d.PointPos), '0');
    text += decimals;
  }
  return text;
}

bool FormatWithItem(std::string_view format, char type, int64_t integer, double value,
                    const TNumberLocale& locale, std::string& out) {
  if (type == 'B') return false;
  out.clear();
  bool itemDone = false;
  for (size_t i = 0; i < format.size();) {
    if (format[i] != '%') {
      out += format[i++];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    // The one item; a second one, a "%" that begins none, or an item that
    // takes the other kind of argument fails.
    TItem item;
    const size_t length = itemDone ? 0 : ReadItem(format, i, item);
    if (length == 0 || item.Type == 'B' || IsIntegerType(item.Type) != IsIntegerType(type) ||
        item.Width > MaxFieldSize || item.Precision > MaxFieldSize)
      return false;
    std::string text = IsIntegerType(item.Type) ? IntegerItem(item, integer) : FloatItem(item, value, locale);
    if (text.size() < size_t(item.Width)) {
      const std::string blanks(size_t(item.Width) - text.size(), ' ');
      text = item.LeftAlign ? text + blanks : blanks + text;
    }
    out += text;
    itemDone = true;
    i += length;
  }
  return true;
}
