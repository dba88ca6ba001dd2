// The picture formats of FORMAT$. A picture has up to three sections
// separated by ";": for positive values, for negative values (written
// without a sign) and for zero; an empty or missing section falls back to the
// first, which then writes a "-" before negative values. In a section:
//   0   a digit place that is always filled ("0" when the number has none)
//   #   a digit place that is filled only by a significant digit
//   .   the decimal separator (the first one; decimals are rounded half away
//       from zero to the number of places after it, trailing "#" places
//       drop trailing zeros, and no decimals drop the separator)
//   ,   thousands grouping of the integer digits (written nowhere itself)
//   E+ E- e+ e-  scientific form; the "0" places after it give the least
//       number of exponent digits; "+" always writes the sign, "-" only a
//       minus
//   "..." '...'  literal text; every other character is literal too
// Integer digits beyond the places go to the first place. A section without
// digit places writes only its literal text.
#include <cmath>
#include <string>
#include <vector>

#include "builtins/number_formats.h"
#include "core/decimal_digits.h"

namespace {

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool IsExponentAt(std::string_view s, size_t i) {
  return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

// The sections of the picture, split at ";" outside quotes (at most three).
std::vector<std::string_view> Sections(std::string_view picture) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < picture.size(); ++i) {
    const char c = picture[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (IsQuote(c)) {
      quote = c;
    } else if (c == ';' && sections.size() < 2) {
      sections.push_back(picture.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(picture.substr(start));
  return sections;
}

// What the places of a section ask for.
struct TLayout {
  int IntPlaces = 0;
  int IntRequired = 0;  // from the first "0" before the point on
  int DecPlaces = 0;
  int DecRequired = 0;  // up to the last "0" after the point
  bool Grouping = false;
  bool Scientific = false;
  int ExponentDigits = 0;
};

TLayout ReadLayout(std::string_view s) {
  TLayout l;
  bool point = false;
  int firstZero = -1;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (IsQuote(c)) {
      const size_t end = s.find(c, i + 1);
      i = end == std::string_view::npos ? s.size() : end;
    } else if (l.Scientific) {
      continue;
    } else if (c == '0' || c == '#') {
      if (!point) {
        if (c == '0' && firstZero < 0) firstZero = l.IntPlaces;
        ++l.IntPlaces;
      } else {
        ++l.DecPlaces;
        if (c == '0') l.DecRequired = l.DecPlaces;
      }
    } else if (c == '.') {
      point = true;
    } else if (c == ',') {
      l.Grouping = true;
    } else if (IsExponentAt(s, i)) {
      l.Scientific = true;
      for (i += 2; i < s.size() && s[i] == '0'; ++i) ++l.ExponentDigits;
      --i;
    }
  }
  if (firstZero >= 0) l.IntRequired = l.IntPlaces - firstZero;
  return l;
}

char DigitAt(const DecimalDigits& d, int64_t index) {
  return index >= 0 && index < d.Count ? d.Digits[index] : '0';
}

// The section written for a magnitude, with a "-" before the number when
// minus is set.
std::string WriteSection(std::string_view s, double magnitude, bool minus,
                         const TNumberLocale& locale) {
  const TLayout l = ReadLayout(s);
  const bool hasNumber = l.IntPlaces + l.DecPlaces > 0;
  DecimalDigits d = ShortestDigits(magnitude);
  bool zero = true;
  for (int i = 0; i < d.Count; ++i) zero = zero && d.Digits[i] == '0';
  int exponent = 0;
  if (l.Scientific) {
    if (!zero) {
      RoundDigits(d, l.IntPlaces + l.DecPlaces - d.PointPos);
      exponent = d.PointPos - l.IntPlaces;
      d.PointPos = l.IntPlaces;
    }
  } else {
    RoundDigits(d, l.DecPlaces);
  }
  // Integer digits without leading zeros, then filled to the required ones.
  std::string integer;
  for (int64_t i = 0; i < d.PointPos; ++i) integer += DigitAt(d, i);
  const size_t significant = integer.find_first_not_of('0');
  integer.erase(0, significant == std::string::npos ? integer.size() : significant);
  if (integer.size() < size_t(l.IntRequired)) integer.insert(0, size_t(l.IntRequired) - integer.size(), '0');
  std::string decimals;
  for (int64_t i = 0; i < l.DecPlaces; ++i) decimals += DigitAt(d, int64_t(d.PointPos) + i);
  while (decimals.size() > size_t(l.DecRequired) && decimals.back() == '0') decimals.pop_back();
  bool nonZero = false;
  for (char c : integer + decimals) nonZero = nonZero || c != '0';
  minus = minus && nonZero;

  std::string out;
  size_t written = 0;  // integer digits written
  auto writeDigits = [&](size_t upTo) {
    for (; written < upTo; ++written) {
      out += integer[written];
      const size_t rest = integer.size() - 1 - written;
      if (l.Grouping && rest > 0 && rest % 3 == 0) out += locale.ThousandSeparator;
    }
  };
  auto writeSign = [&] {
    if (minus) out += '-';
    minus = false;
  };
  int intPlace = 0, decPlace = 0;
  bool point = false, exponentDone = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (IsQuote(c)) {
      const size_t end = s.find(c, i + 1);
      const size_t stop = end == std::string_view::npos ? s.size() : end;
      out.append(s.substr(i + 1, stop - i - 1));
      i = stop;
    } else if ((c == '0' || c == '#') && !exponentDone && hasNumber) {
      if (!point) {
        writeSign();
        // This place's digit, and before the first place the digits that
        // have no place of their own.
        const int64_t missing = int64_t(l.IntPlaces) - int64_t(integer.size());
        const int64_t own = int64_t(intPlace) - missing;
        if (own >= 0) writeDigits(size_t(own) + 1);
        ++intPlace;
      } else if (size_t(decPlace) < decimals.size()) {
        out += decimals[size_t(decPlace++)];
      }
    } else if (c == '.' && !point && !exponentDone && hasNumber) {
      point = true;
      writeSign();
      writeDigits(integer.size());
      if (!decimals.empty()) out += locale.DecimalSeparator;
    } else if (c == ',' && !exponentDone && hasNumber) {
      continue;
    } else if (hasNumber && !exponentDone && l.Scientific && IsExponentAt(s, i)) {
      exponentDone = true;
      out += c;
      if (exponent < 0 || s[i + 1] == '+') out += exponent < 0 ? '-' : '+';
      std::string digits = std::to_string(std::abs(exponent));
      if (digits.size() < size_t(l.ExponentDigits))
        digits.insert(0, size_t(l.ExponentDigits) - digits.size(), '0');
      out += digits;
      i += 1 + size_t(l.ExponentDigits);
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string FormatPicture(std::string_view picture, double value, const TNumberLocale& locale) {
  if (picture.empty() || !std::isfinite(value)) return GeneralNumber(value, 15, 0, locale);
  const std::vector<std::string_view> sections = Sections(picture);
  std::string_view section = sections[0];
  bool minus = false;
  if (value < 0) {
    if (sections.size() > 1 && !sections[1].empty()) section = sections[1];
    else minus = true;
  } else if (value == 0 && sections.size() > 2 && !sections[2].empty()) {
    section = sections[2];
  }
  if (section.empty()) return GeneralNumber(value, 15, 0, locale);
  return WriteSection(section, std::fabs(value), minus, locale);
}
