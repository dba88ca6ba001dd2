// Integers in bases 2 to 36.
#include "core/number_base.h"

// Converts between 64-bit integers and digit strings. ReadBaseNumberOperand picks the base from
// the prefix, passes the rest to StrToIntBase and replaces the operand with decimal text;
// IntToStrBase goes the other way. Both conversions build on an unsigned magnitude and treat the
// sign separately.
int64_t StrToIntBase(std::string_view text, int base, int& error) {
  error = 0;
  if (text.size() >= 256 || base < 2 || base > 36) {
    error = 1;
    return 0;
  }
  bool negative = false;
  bool digitSeen = false;
  uint64_t value = 0;
  for (const char c : text) {
    // 99 exceeds every permitted base, so non-digits fall through to the blank and sign checks.
    int digit = 99;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'A' && c <= 'Z') digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'z') digit = c - 'a' + 10;
    if (digit < base) {
      value = value * uint64_t(base) + uint64_t(digit);
      digitSeen = true;
      continue;
    }
    if (!digitSeen && c == ' ') continue;
    if (!digitSeen && c == '-') {
      negative = true;
      continue;
    }
    error = 1;  // the number ends here; what was read stands
    break;
  }
  return static_cast<int64_t>(negative ? 0 - value : value);
}

bool ReadBaseNumberOperand(TRPar& r) {
  const char first = r.Text.empty() ? ' ' : r.Text[0];
  const int base = first == '$' ? 16 : first == '&' ? 8 : first == '%' ? 2 : 0;
  if (base == 0) return false;
  int error = 0;
  const int64_t number = StrToIntBase(std::string_view(r.Text).substr(1), base, error);
  if (error != 0) return false;
  r.Int64Value = number;
  IntToText(number, r.Text);
  r.ValueType = VT_INT64;
  return true;
}

std::string IntToStrBase(int base, int width, bool zeroFill, int64_t value) {
  if (width < 1) return std::string();
  std::string out(size_t(width), '0');
  const bool negative = value < 0;
  // Negating as unsigned gives the most negative value its magnitude 2^63, which int64_t cannot
  // hold.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  for (int i = width - 1; i >= 0 && magnitude != 0; --i) {
    const int digit = static_cast<int>(magnitude % uint64_t(base));
    out[size_t(i)] = static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
    magnitude /= uint64_t(base);
  }
  // In base 16, -255 fills width 2 with FF and yields asterisks; width 3 leaves a zero for the
  // sign.
  const bool noRoomForSign = negative && out[0] != '0';
  if (magnitude != 0 || noRoomForSign) return std::string(size_t(width), '*');
  if (zeroFill) {
    if (negative) out[0] = '-';
    return out;
  }
  size_t first = 0;
  while (first + 1 < out.size() && out[first] == '0') out[first++] = ' ';
  // first is at least 1 here, because a negative value without a leading zero has already
  // returned.
  if (negative) out[first - 1] = '-';
  return out;
}
