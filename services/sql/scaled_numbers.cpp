// Scaled integers as decimal texts.
#include "services/sql/scaled_numbers.h"

#include "core/text_helpers.h"

// Works on the digits as text, so no numeric range applies; the minus sign is set aside first and
// put back last.
std::string ScaleNumberText(const std::string& number, int32_t scale) {
  std::string text = Trim(number);
  if (scale >= 0) return text;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  const size_t places = static_cast<size_t>(-scale);
  // For 5 and -2, two zeros make 005, which leaves a digit before the point: 0.05.
  if (text.size() <= places) text.insert(0, places + 1 - text.size(), '0');
  text.insert(text.size() - places, 1, '.');
  return negative ? "-" + text : text;
}
