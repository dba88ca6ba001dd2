// Unit tests of the shortest decimal digits of doubles and singles: whole
// values, which take the integer conversion, give the digits the shortest
// round-trip form gives.
#include "core/decimal_digits.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The digits, point position and sign read off the shortest scientific form.
template <class T>
std::string ScientificForm(T value) {
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string digits;
  const char* p = buf;
  const bool negative = *p == '-';
  if (negative) ++p;
  for (; p < result.ptr && *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  const int exponent = std::stoi(std::string(static_cast<const char*>(p + 1), static_cast<const char*>(result.ptr)));
  return (negative ? "-" : "+") + digits + "@" + std::to_string(exponent + 1);
}

std::string Form(const DecimalDigits& d) {
  return (d.Negative ? "-" : "+") + std::string(d.Digits, size_t(d.Count)) + "@" +
         std::to_string(d.PointPos);
}

TEST(DecimalDigits, WholeValuesGiveTheShortestForm) {
  std::vector<double> values = {0.0, -0.0, 1, -1, 2, 10, 100, 120, 1001, 99999, 100000,
                                123456789012345.0, 9007199254740991.0, 9007199254740992.0,
                                1e16, 1e20, -4503599627370496.0, 0.5, -2.5, 1e-7};
  for (int e = 0; e < 53; ++e) values.push_back(std::ldexp(1.0, e) + (e % 3));
  for (double v : values) EXPECT_EQ(Form(ShortestDigits(v)), ScientificForm(v)) << v;

  std::vector<float> singles = {0.0f, -0.0f, 1, -7, 10, 1000, 16777215.0f, 16777216.0f,
                                33554432.0f, 1e10f, 0.25f};
  for (int e = 0; e < 24; ++e) singles.push_back(std::ldexp(1.0f, e) + float(e % 5));
  for (float v : singles) EXPECT_EQ(Form(ShortestDigits(v)), ScientificForm(v)) << v;
}

}  // namespace
