// Unit tests of the number formats of FORMAT$ on their own, with a fixed
// German-style locale (decimal comma, thousands point, "EUR" after the
// number): every kind of item with width, precision and alignment, literal
// and "%" text around the item, and the picture formats.
#include "builtins/number_formats.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "builtins/regex_engine.h"

namespace {

TNumberLocale German() {
  TNumberLocale l;
  l.DecimalSeparator = ",";
  l.ThousandSeparator = ".";
  l.CurrencySymbol = "EUR";
  l.CurrencyFormat = 3;          // 1 EUR
  l.NegativeCurrencyFormat = 8;  // -1 EUR
  l.CurrencyDigits = 2;
  return l;
}

struct ItemCase {
  const char* Format;
  int64_t Integer;
  double Value;
  const char* Text;  // nullptr: the format is refused
};

// Finds the item as FORMAT$ does and formats the text with it.
void CheckItems(std::initializer_list<ItemCase> cases, const TNumberLocale& locale) {
  TRegex item;
  ASSERT_TRUE(item.Compile("%-?[0-9]*~.?[0-9]*[FEGMNBDUXPfegmnduxp]"));
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.Format);
    TRegexMatch match;
    TRegexBudget budget;
    ASSERT_EQ(item.Search(c.Format, 0, match, budget), TRegexOutcome::Found);
    const char type = char(std::toupper(c.Format[match.Start + match.Length - 1]));
    std::string out;
    const bool ok = FormatWithItem(c.Format, type, c.Integer, c.Value, locale, out);
    if (c.Text == nullptr) {
      EXPECT_FALSE(ok);
    } else {
      EXPECT_TRUE(ok);
      EXPECT_EQ(out, c.Text);
    }
  }
}

TEST(NumberFormats, IntegerItems) {
  CheckItems(
      {
          {"%d", -42, 0, "-42"},
          {"%.5d", -42, 0, "-00042"},
          {"%6d|", 42, 0, "    42|"},
          {"%-6d|", 42, 0, "42    |"},
          {"%2d", 12345, 0, "12345"},  // a longer text is not cut
          {"%d", INT64_MIN, 0, "-9223372036854775808"},
          {"%u", -1, 0, "18446744073709551615"},
          {"%.3u", 7, 0, "007"},
          {"%x", 255, 0, "FF"},
          {"%X", -1, 0, "FFFFFFFFFFFFFFFF"},
          {"%.4x", 255, 0, "00FF"},
          {"%p", 0x12345678, 0, "12345678"},
          {"%p", int64_t(0x1234567890), 0, "34567890"},  // the low 32 bits
          {"%p", -1, 0, "FFFFFFFF"},
      },
      German());
}

TEST(NumberFormats, FloatItems) {
  CheckItems(
      {
          {"%8.2f", 0, 3.14159, "    3,14"},
          {"%f", 0, 2.5, "2,50"},
          {"%.0f", 0, 2.5, "3"},  // half away from zero
          {"%.1f", 0, -0.04, "0,0"},  // no minus before a zero
          {"%.20f", 0, 0.5, "0,500000000000000000"},  // at most 18 decimals
          {"%f", 0, 1234567.891, "1234567,89"},
          {"%n", 0, 1234567.891, "1.234.567,89"},
          {"%.0n", 0, -1234.5, "-1.235"},
          {"%e", 0, 3.14159, "3,1415900000000000E+000"},
          {"%.3e", 0, -0.000123456, "-1,23E-004"},
          {"%.1e", 0, 5e100, "5E+100"},
          {"%.3e", 0, 0, "0,00E+000"},
          {"%g", 0, 0.1, "0,1"},
          {"%g", 0, 1e20, "1E+020"},
          {"%.3g", 0, 1234.5, "1,23E+003"},
          {"%.3g", 0, 123.45, "123"},
          {"%g", 0, 0.00001, "0,00001"},
          {"%g", 0, 0.000001, "1E-006"},
          {"%g", 0, 0, "0"},
          {"%m", 0, 1234.5, "1.234,50 EUR"},
          {"%m", 0, -1234.5, "-1.234,50 EUR"},
          {"%.0m", 0, 2.5, "3 EUR"},
          {"%f", 0, 1.0 / 0.0, "Inf"},
      },
      German());
  TNumberLocale us;
  us.NegativeCurrencyFormat = 0;
  CheckItems({{"%m", 0, -1234.5, "($1,234.50)"}, {"%10.1f|", 0, 3.14159, "       3.1|"}}, us);
}

TEST(NumberFormats, TextAroundTheItem) {
  CheckItems(
      {
          {"Preis: %.2f Euro", 0, 9.5, "Preis: 9,50 Euro"},
          {"100%% = %d", 5, 0, "100% = 5"},
          {"%d%%", 5, 0, "5%"},
          {"%%d %d", 7, 0, "%d 7"},
          {"%%%x", 255, 0, "%FF"},
          {"%%d %x", 255, 0, "%d FF"},  // the item the pattern found decides the kind
          {"%%d %f", 1, 1, nullptr},      // of argument
          {"%d %d", 1, 0, nullptr},   // a second item
          {"%s %d", 1, 0, nullptr},   // an item of a kind the pattern does not know
          {"%d %", 1, 0, nullptr},    // a stray "%"
          {"%5B", 1, 0, nullptr},
          {"%99999d", 1, 0, nullptr},  // a width beyond every text
      },
      German());
}

TEST(NumberFormats, Pictures) {
  const TNumberLocale l = German();
  struct Case {
    const char* Picture;
    double Value;
    const char* Text;
  } cases[] = {
      {"0.00", 2.5, "2,50"},
      {"0.00", 2.675, "2,68"},
      {"#,##0.00", 1234567.891, "1.234.567,89"},
      {"#,##0", -1234, "-1.234"},
      {"000", -3, "-003"},
      {"#", 0, ""},
      {"0", 0.5, "1"},
      {"#.##", 0.5, ",5"},
      {"0.##", 2, "2"},
      {"0.0#", 2.5, "2,5"},
      {".00", 12.5, "12,50"},
      {"#-##-##", 123456, "12-34-56"},
      {"0.00E+00", 12345, "1,23E+04"},
      {"0.00E-000", 0.000123, "1,23E-004"},
      {"00.0e+0", 12345, "12,3e+3"},
      {"0.00E-00", 12345, "1,23E04"},
      {"0.00;(0.00)", -1.5, "(1,50)"},
      {"0.00;(0.00)", 1.5, "1,50"},
      {"0.0;;\"null\"", 0, "null"},
      {"0.0;", -2, "-2,0"},  // an empty section for negative values
      {"\"Nr. \"0 'x'", 7, "Nr. 7 x"},
      {"%5b", 5, "%5b"},  // no digit places: the literal text only
      {"", 1e20, "1E+20"},
      {"", 0.1, "0,1"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatPicture(c.Picture, c.Value, l), c.Text) << c.Picture;
}

}  // namespace
