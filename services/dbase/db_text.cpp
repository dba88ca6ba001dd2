// Text helpers of the dBase engine.
#include "services/dbase/db_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Works on the plain bytes of dBase names, keys and numeric fields: it changes case, strips
// blanks, fills fixed-width fields and converts between decimal text and numbers. The functions
// share no state; they return new strings or write into the caller's variables. Only a to z change
// case and only the space character is trimmed, so umlauts and tabs pass through both unchanged.
std::string DbUpper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string DbTrimLeft(const std::string& text) {
  size_t i = text.find_first_not_of(' ');
  return i == std::string::npos ? std::string() : text.substr(i);
}

std::string DbTrimRight(const std::string& text) {
  size_t i = text.find_last_not_of(' ');
  return i == std::string::npos ? std::string() : text.substr(0, i + 1);
}

std::string DbTrim(const std::string& text) { return DbTrimRight(DbTrimLeft(text)); }

std::string DbFromZeroTerminated(const uint8_t* bytes, size_t size) {
  const void* zero = std::memchr(bytes, 0, size);
  if (!zero) return std::string();
  return std::string(reinterpret_cast<const char*>(bytes),
                     static_cast<const uint8_t*>(zero) - bytes);
}

void DbStoreFixed(uint8_t* field, size_t width, const std::string& text) {
  std::memset(field, 0, width);
  std::memcpy(field, text.data(), std::min(width, text.size()));
}

double DbDecimalToDouble(const std::string& text, int32_t& invalidAt) {
  invalidAt = 0;
  std::string mantissa, exponent;
  bool negative = false, negativeExp = false, inExp = false, seenPoint = false;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+' || c == '-') {
      (inExp ? negativeExp : negative) = (c == '-');
    } else if (c == '.' && !inExp && !seenPoint) {
      seenPoint = true;
      mantissa += '.';
    } else if ((c == 'E' || c == 'e') && !inExp) {
      inExp = true;
    } else if (c >= '0' && c <= '9') {
      (inExp ? exponent : mantissa) += c;
    } else {
      invalidAt = static_cast<int32_t>(i + 1);
    }
  }
  // The added 0 keeps text without digits, or starting with a point, readable for strtod: "-.5E+2"
  // becomes "-0.5e2", which is -50, and an empty text becomes "0".
  std::string clean = (negative ? "-0" : "0") + mantissa;
  if (!exponent.empty()) clean += std::string("e") + (negativeExp ? "-" : "") + exponent;
  return std::strtod(clean.c_str(), nullptr);
}

bool DbParseWhole(const std::string& text, int64_t& value) {
  std::string t = DbTrimRight(DbTrimLeft(text));
  // 18 characters, sign included, fit into int64_t, so strtoll cannot overflow. On every false
  // return value stays untouched.
  if (t.empty() || t.size() > 18) return false;
  size_t start = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (start == t.size()) return false;
  for (size_t i = start; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  value = std::strtoll(t.c_str(), nullptr, 10);
  return true;
}

// The width is a minimum: 3.14159 with width 8 and 2 decimals gives four blanks and "3.14", while
// a longer number comes back longer than width.
std::string DbFormatNumber(double value, int width, int decimals) {
  char out[400];
  std::snprintf(out, sizeof out, "%*.*f", width, decimals, value);
  return out;
}
