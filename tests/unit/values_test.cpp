// Unit tests of the value model: the number reading rules, numbers to text
// under NUMWIDTH and DECIMALS, float-to-integer and float-to-single edge
// cases, NormalizeResult by value type and the DLL argument word.
#include "core/values.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/procedures.h"
#include "core/settings.h"

namespace {

// Every test starts from the default NUMWIDTH and DECIMALS and restores them.
class Values : public ::testing::Test {
 protected:
  // NUMWIDTH and DECIMALS are global and shape the text of numbers, so the expected texts below
  // hold only with fixed values.
  void SetUp() override {
    savedWidth_ = Settings.NumWidth;
    savedDecimals_ = Settings.Decimals;
    Settings.NumWidth = 0;
    Settings.Decimals = 6;
  }
  // GoogleTest runs this after a failed assertion as well, so a test may change the settings
  // without putting them back itself.
  void TearDown() override {
    Settings.NumWidth = savedWidth_;
    Settings.Decimals = savedDecimals_;
  }

 private:
  int32_t savedWidth_ = 0, savedDecimals_ = 6;
};

// Builds a record in which the setter fills just the fields it wants to test, then returns what
// NormalizeResult derives from them. The type is set before the setter runs. The auto parameter
// makes this a template, so any lambda that takes a TRPar& will do.
TRPar Normalized(uint8_t type, auto setter) {
  TRPar v;
  v.ValueType = type;
  setter(v);
  return NormalizeResult(v);
}

// The text goes in as VT_STRING, so the number fields of the returned record come from reading it.
TRPar FromText(const std::string& text) {
  return Normalized(VT_STRING, [&](TRPar& v) { v.Text = text; });
}

// Stands in the table where the text is no float. The value is 0 because a reader that refuses a
// text stores 0.
const double NoFloat = 0;

// The whole text must be a number: blanks and tabs may lead but not follow, and "12abc" is
// refused, where VAL would give 12. A sign may precede the base prefix. Texts with a base prefix
// are integers and no floats. At most 255 characters are read, which the last rows check from both
// sides.
TEST_F(Values, ReadingRules) {
  // Based numbers are taken as bit patterns: "$FFFFFFFF" fits 32 bits and gives -1, but 4294967295
  // in 64 bits. Decimal numbers must lie in the signed range, so "2147483648" is refused as a
  // 32-bit integer. 9007199254740993 is 2^53 + 1, which a double cannot hold, and becomes
  // 9007199254740992.
  struct Case {
    std::string text;
    bool isInt32, isInt64;
    int32_t int32;
    int64_t int64;
    bool isFloat;
    double dbl;
  } cases[] = {
      {"  12", true, true, 12, 12, true, 12},
      {"\t12", true, true, 12, 12, true, 12},
      {"12 ", false, false, 0, 0, false, NoFloat},
      {"12abc", false, false, 0, 0, false, NoFloat},
      {"", false, false, 0, 0, false, NoFloat},
      {"-", false, false, 0, 0, false, NoFloat},
      {"+7", true, true, 7, 7, true, 7},
      {"0", true, true, 0, 0, true, 0},
      {"007", true, true, 7, 7, true, 7},
      {"$1F", true, true, 31, 31, false, NoFloat},
      {"x1F", true, true, 31, 31, false, NoFloat},
      {"X1f", true, true, 31, 31, false, NoFloat},
      {"0x1F", true, true, 31, 31, false, NoFloat},
      {"0X1F", true, true, 31, 31, false, NoFloat},
      {"&17", true, true, 15, 15, false, NoFloat},
      {"%101", true, true, 5, 5, false, NoFloat},
      {"-$10", true, true, -16, -16, false, NoFloat},
      {"$", false, false, 0, 0, false, NoFloat},
      {"0x", false, false, 0, 0, false, NoFloat},
      {"&18", false, false, 0, 0, false, NoFloat},
      {"%12", false, false, 0, 0, false, NoFloat},
      {"$1G", false, false, 0, 0, false, NoFloat},
      {"00x1F", false, false, 0, 0, false, NoFloat},
      {"$FFFFFFFF", true, true, -1, 4294967295LL, false, NoFloat},
      {"$80000000", true, true, INT32_MIN, 2147483648LL, false, NoFloat},
      {"$1FFFFFFFF", false, true, 0, 8589934591LL, false, NoFloat},
      {"$FFFFFFFFFFFFFFFF", false, true, 0, -1, false, NoFloat},
      {"$10000000000000000", false, false, 0, 0, false, NoFloat},
      {"2147483647", true, true, INT32_MAX, 2147483647LL, true, 2147483647.0},
      {"2147483648", false, true, 0, 2147483648LL, true, 2147483648.0},
      {"-2147483648", true, true, INT32_MIN, -2147483648LL, true, -2147483648.0},
      {"-2147483649", false, true, 0, -2147483649LL, true, -2147483649.0},
      {"9223372036854775807", false, true, 0, INT64_MAX, true, 9223372036854775807.0},
      {"9223372036854775808", false, false, 0, 0, true, 9223372036854775808.0},
      {"-9223372036854775808", false, true, 0, INT64_MIN, true, -9223372036854775808.0},
      {"9007199254740993", false, true, 0, 9007199254740993LL, true, 9007199254740992.0},
      {"18446744073709551615", false, false, 0, 0, true, 18446744073709551616.0},
      {"-0", true, true, 0, 0, true, -0.0},
      {"99999999999999999999999", false, false, 0, 0, true, 1e23},
      {"1e3", false, false, 0, 0, true, 1000},
      {" -1.5E-3", false, false, 0, 0, true, -1.5e-3},
      {"1e+2", false, false, 0, 0, true, 100},
      {"1.5", false, false, 0, 0, true, 1.5},
      {".5", false, false, 0, 0, true, 0.5},
      {"5.", false, false, 0, 0, true, 5},
      {"1e", false, false, 0, 0, false, NoFloat},
      {"1e+", false, false, 0, 0, false, NoFloat},
      {".", false, false, 0, 0, false, NoFloat},
      {"e3", false, false, 0, 0, false, NoFloat},
      {"1e3 ", false, false, 0, 0, false, NoFloat},
      {"1,5", false, false, 0, 0, false, NoFloat},
      {"inf", false, false, 0, 0, false, NoFloat},
      {"1e400", false, false, 0, 0, false, NoFloat},   // beyond the double range
      {"1e-400", false, false, 0, 0, true, 0},         // too small: 0
      {"0.1", false, false, 0, 0, true, 0.1},
      {std::string(253, '0').append("12"), true, true, 12, 12, true, 12},  // 255 characters
      {std::string(254, '0').append("12"), false, false, 0, 0, false, NoFloat},
      {std::string(256, '1'), false, false, 0, 0, false, NoFloat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text: \"" + c.text + "\"");
    // The outputs start at 99, a value that no row expects, so the checks also show that a
    // refusing reader overwrites its output with 0.
    int32_t i32 = 99;
    int64_t i64 = 99;
    double d = 99;
    EXPECT_EQ(ReadInt32Text(c.text, i32), c.isInt32);
    EXPECT_EQ(ReadInt64Text(c.text, i64), c.isInt64);
    EXPECT_EQ(ReadFloatText(c.text, d), c.isFloat);
    EXPECT_EQ(i32, c.int32);
    EXPECT_EQ(i64, c.int64);
    EXPECT_EQ(d, c.dbl);

    // The same text now goes through NormalizeResult, which must agree with the three readers
    // field by field. So the string "1.5" has FloatValue 1.5 but IntValue 0, not 1, because the
    // integer reader refuses it.
    const TRPar v = FromText(c.text);
    EXPECT_EQ(v.IntValue, c.int32);
    EXPECT_EQ(v.Int64Value, c.int64);
    EXPECT_EQ(v.FloatValue, c.dbl);
    // -0.0 and 0.0 compare equal, so only the sign bit can tell whether the minus of "-0" was
    // kept.
    EXPECT_EQ(std::signbit(v.FloatValue), std::signbit(c.dbl));
    EXPECT_EQ(v.SingleValue, static_cast<float>(c.dbl));
    // Reading must not trim or rewrite the text itself, for instance the blanks in "  12".
    EXPECT_EQ(v.Text, c.text);
  }
}

// These parsers report no failure: a text that is no number gives 0, just as "0" does. Unlike the
// readers above they also accept blanks and tabs at the end, but not inside the number.
TEST_F(Values, SafeParsersTrimBothEnds) {
  EXPECT_EQ(ParseIntSafe("  12  "), 12);
  EXPECT_EQ(ParseIntSafe(" $FFFFFFFF\t"), -1);
  EXPECT_EQ(ParseIntSafe("1 2"), 0);
  // One above the largest 32-bit integer gives 0 and does not wrap, whereas the based number two
  // lines up is taken as a bit pattern.
  EXPECT_EQ(ParseIntSafe("2147483648"), 0);
  EXPECT_EQ(ParseFloatSafe(" 2.5 "), 2.5);
  EXPECT_EQ(ParseFloatSafe("2.5x"), 0);
}

// The width pads on the left and does not cut: -1234 keeps its five characters at width 3, and a
// negative width pads nothing. Rounding may carry into a new digit, as 9.995 to "10.00".
TEST_F(Values, NumbersToText) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Selects the conversion function, since one table serves all three.
  enum Kind { Int, Float, Single };
  // The value is a double for each kind and is cast just before the call. For the single row
  // 16777217, which is 2^24 + 1, that cast already gives 16777216, the text expected there.
  struct Case {
    int numWidth, decimals;
    Kind kind;
    double value;
    const char* text;
  } cases[] = {
      {0, 6, Int, 2, "2"},
      {5, 6, Int, 2, "    2"},
      {3, 6, Int, -1234, "-1234"},
      {-4, 6, Int, 2, "2"},
      {0, 6, Float, 2.5, "2.500000"},
      {0, 2, Float, 3.14159, "3.14"},
      {10, 1, Float, -1.5, "      -1.5"},
      {0, 0, Float, 2.5, "3"},            // half away from zero
      {0, 0, Float, -2.5, "-3"},
      {0, 0, Float, 0.4, "0"},
      {0, 0, Float, 0.5, "1"},
      {0, 2, Float, 0.125, "0.13"},
      {0, 2, Float, 2.675, "2.68"},      // rounded on the shortest digits, not 2.67499...
      {0, 2, Float, 9.995, "10.00"},
      {0, 3, Float, 999.9996, "1000.000"},
      {0, 1, Float, 0.06, "0.1"},
      {0, 2, Float, -0.001, "0.00"},     // no minus before a zero
      {0, 6, Float, -0.0, "0.000000"},
      {0, 6, Float, 5e-7, "0.000001"},
      {0, 6, Float, 4e-7, "0.000000"},
      {0, 6, Float, 1e-300, "0.000000"},
      {0, 0, Float, 1e20, "100000000000000000000"},
      {0, 0, Float, 1e23, "100000000000000000000000"},
      {0, 20, Float, 0.1, "0.10000000000000000000"},
      {0, -3, Float, 2.5, "3"},          // negative DECIMALS counts as 0
      {0, 6, Float, nan, "NaN"},
      {5, 6, Float, inf, "  Inf"},
      {0, 6, Float, -inf, "-Inf"},
      {0, 6, Single, 2.5, "2.500000"},
      {0, 10, Single, 2.9, "2.9000000000"},  // the digits a single holds
      {0, 6, Single, -2.9, "-2.900000"},
      {0, 2, Single, 16777217.0, "16777216.00"},
      {0, 0, Single, 3.0e38, "300000000000000000000000000000000000000"},
  };
  for (const Case& c : cases) {
    Settings.NumWidth = c.numWidth;
    Settings.Decimals = c.decimals;
    std::string text;
    switch (c.kind) {
      case Int: text = IntToText(static_cast<int64_t>(c.value)); break;
      case Float: text = FloatToText(c.value); break;
      // SingleToText has to work from the digits of the single. If 2.9f were widened to a double
      // first, ten decimals would show 2.9000000954 instead of 2.9000000000.
      case Single: text = SingleToText(static_cast<float>(c.value)); break;
    }
    EXPECT_EQ(text, c.text) << "value " << c.value << " width " << c.numWidth << " decimals "
                            << c.decimals << " kind " << c.kind;
  }
  Settings.NumWidth = 0;
  // The smallest 64-bit integer has no positive counterpart, so a conversion that negates first
  // and then writes the digits would overflow here.
  EXPECT_EQ(IntToText(INT64_MIN), "-9223372036854775808");
}

// The point stays "." and "," is no decimal separator even when the C runtime
// runs under a German locale, where printf writes ",".
TEST_F(Values, LocaleDoesNotChangeNumbers) {
  // setlocale returns null when the locale is not installed. The test must stop then, since it
  // would otherwise run under the old locale and prove nothing.
  ASSERT_NE(std::setlocale(LC_ALL, "German_Germany.1252"), nullptr);
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 2.5);
  EXPECT_STREQ(probe, "2,5");  // the locale is really in force
  EXPECT_EQ(FloatToText(2.5), "2.500000");
  EXPECT_EQ(SingleToText(2.5f), "2.500000");
  EXPECT_EQ(ParseFloatSafe("2.5"), 2.5);
  // A comma makes the whole text invalid and gives 0; the part before it is not taken as 2.
  EXPECT_EQ(ParseFloatSafe("2,5"), 0);
  EXPECT_EQ(FromText("1e3").FloatValue, 1000);
  // The locale belongs to the whole process, so later tests would inherit it. The checks above are
  // EXPECT and not ASSERT, which means that this line is reached even when one fails.
  std::setlocale(LC_ALL, "C");
}

// Fractions are cut toward zero, and a magnitude beyond 2^63 - 1 gives 0 instead of a clamped
// value. That includes -2^63, although an int64 could hold it and the text reader accepts it.
TEST_F(Values, FloatToIntegerAndSingle) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // 9223372036854774784 is 2^63 - 1024, the largest double below 2^63; its low 32 bits are -1024.
  // Likewise 3e9 - 2^32 = -1294967296. For singles the upper limit lies between 3.3e38 and 3.4e38,
  // and beyond it the result is 0, not infinity.
  struct Case {
    double value;
    int64_t int64;
    int32_t int32;
    float single;
  } cases[] = {
      {-2.9, -2, -2, -2.9f},
      {2.9, 2, 2, 2.9f},
      {1e19, 0, 0, 1e19f},
      {-1e19, 0, 0, -1e19f},
      {inf, 0, 0, 0.0f},
      {-inf, 0, 0, 0.0f},
      {9223372036854774784.0, 9223372036854774784LL, -1024, 9223372036854774784.0f},
      {9223372036854775808.0, 0, 0, 9223372036854775808.0f},
      {-9223372036854775808.0, 0, 0, -9223372036854775808.0f},  // magnitude above 2^63 - 1
      {3e9, 3000000000LL, -1294967296, 3e9f},                    // low 32 bits
      {4294967296.5, 4294967296LL, 0, 4294967296.0f},
      {1e-46, 0, 0, 0.0f},
      {-1e-46, 0, 0, 0.0f},
      {1.5e-45, 0, 0, 0.0f},
      {3.4e38, 0, 0, 0.0f},
      {3.3e38, 0, 0, 3.3e38f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value);
    EXPECT_EQ(DoubleToInt64(c.value), c.int64);
    EXPECT_EQ(DoubleToSingle(c.value), c.single);
    // The same value goes through NormalizeResult, where IntValue is the low half of Int64Value
    // and not a conversion of its own: 4294967296.5 gives 2^32 and therefore 0.
    const TRPar v = Normalized(VT_FLOAT, [&](TRPar& r) { r.FloatValue = c.value; });
    EXPECT_EQ(v.Int64Value, c.int64);
    EXPECT_EQ(v.IntValue, c.int32);
    EXPECT_EQ(v.SingleValue, c.single);
  }
  EXPECT_GT(DoubleToSingle(2e-45), 0.0f);  // still a (denormal) single

  // NaN: every integer form 0; the single stays NaN.
  EXPECT_EQ(DoubleToInt64(nan), 0);
  const TRPar v = Normalized(VT_FLOAT, [&](TRPar& r) { r.FloatValue = nan; });
  EXPECT_EQ(v.IntValue, 0);
  EXPECT_EQ(v.Int64Value, 0);
  // NaN is unequal to itself, so EXPECT_EQ could not confirm it. An infinity, by contrast, becomes
  // 0 as a single.
  EXPECT_TRUE(std::isnan(v.SingleValue));
  EXPECT_EQ(v.Text, "NaN");
}

TEST_F(Values, NormalizeByType) {
  Settings.NumWidth = 3;
  // For these four types IntValue is the source and the other forms follow from it.
  for (uint8_t type : {VT_INT, VT_LONG, VT_REFERENCE, VT_WHOLEARRAY}) {
    // The old text makes sure that the number's own text replaces what the record held before.
    const TRPar v = Normalized(type, [](TRPar& r) { r.IntValue = -5; r.Text = "stale"; });
    EXPECT_EQ(v.Int64Value, -5);
    EXPECT_EQ(v.FloatValue, -5.0);
    EXPECT_EQ(v.SingleValue, -5.0f);
    EXPECT_EQ(v.Text, " -5");
    EXPECT_EQ(v.WideText, L" -5");
  }
  // The texts below are expected without padding.
  Settings.NumWidth = 0;

  // 2^53 + 1 shows what each form loses: the low 32 bits are just 1, the double and the single
  // drop the 1 at the end, and the text keeps all digits because it is made from the integer.
  TRPar v = Normalized(VT_INT64, [](TRPar& r) { r.Int64Value = 9007199254740993LL; });
  EXPECT_EQ(v.IntValue, 1);
  EXPECT_EQ(v.FloatValue, 9007199254740992.0);
  EXPECT_EQ(v.SingleValue, 9007199254740992.0f);
  EXPECT_EQ(v.Text, "9007199254740993");
  EXPECT_EQ(v.WideText, L"9007199254740993");

  v = Normalized(VT_FLOAT, [](TRPar& r) { r.FloatValue = 2.5; });
  EXPECT_EQ(v.IntValue, 2);
  EXPECT_EQ(v.Text, "2.500000");
  EXPECT_EQ(v.WideText, L"2.500000");

  // FloatValue is the widened single, which is not the double -2.9, hence the cast in the check
  // below.
  v = Normalized(VT_SINGLE, [](TRPar& r) { r.SingleValue = -2.9f; });
  EXPECT_EQ(v.FloatValue, static_cast<double>(-2.9f));
  EXPECT_EQ(v.IntValue, -2);
  EXPECT_EQ(v.Int64Value, -2);
  EXPECT_EQ(v.Text, "-2.900000");

  // An object keeps its text, which may be a class name.
  v = Normalized(VT_OBJECT, [](TRPar& r) { r.IntValue = 7; r.Text = "TPOINT"; r.AreaKind = 'n'; });
  EXPECT_EQ(v.Text, "TPOINT");
  EXPECT_EQ(v.WideText, L"TPOINT");
  // An object's numbers come from IntValue and not from reading its text, which would give 0 for
  // "TPOINT".
  EXPECT_EQ(v.Int64Value, 7);
  EXPECT_EQ(v.FloatValue, 7.0);

  // A wide string is narrowed first and then read by the rules for texts, so "$10" is hexadecimal
  // 16.
  v = Normalized(VT_WIDESTRING, [](TRPar& r) { r.WideText = L"$10"; });
  EXPECT_EQ(v.Text, "$10");
  EXPECT_EQ(v.IntValue, 16);
}

// Structure members (8), nothing evaluated (0) and unknown codes come back as
// their producer wrote them; no type touches the area fields, CtorArgs,
// Delimiter or IsReturned.
TEST_F(Values, NormalizeKeepsWhatItDoesNotOwn) {
  // The fields contradict each other on purpose: 4096, 77, 1.25, 9.5, "x" and "y" cannot come from
  // one value. If any of them were derived from another, the comparison would show it.
  auto filled = [](uint8_t type) {
    TRPar r;
    r.ValueType = type;
    r.IntValue = 4096;
    r.Int64Value = 77;
    r.SingleValue = 1.25f;
    r.FloatValue = 9.5;
    r.Text = "x";
    r.WideText = L"y";
    r.AreaKind = 's';
    r.AreaSize = 12;
    r.AreaStruct = 3;
    r.CtorArgs = "1,2";
    r.Delimiter = ')';
    r.IsReturned = true;
    return r;
  };
  // For these types the number and text fields must come back untouched, contradictions included.
  for (uint8_t type : {0, 8, 9, 15}) {
    const TRPar in = filled(type);
    const TRPar out = NormalizeResult(in);
    EXPECT_EQ(out.IntValue, in.IntValue);
    EXPECT_EQ(out.Int64Value, in.Int64Value);
    EXPECT_EQ(out.SingleValue, in.SingleValue);
    EXPECT_EQ(out.FloatValue, in.FloatValue);
    EXPECT_EQ(out.Text, in.Text);
    EXPECT_EQ(out.WideText, in.WideText);
  }
  // Here the known types are included, whose number and text fields may change, so only the fields
  // that no type owns are compared. The in-place form is used, which leaves its result in v
  // itself.
  for (uint8_t type : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 20}) {
    TRPar v = filled(type);
    NormalizeResultInPlace(v);
    EXPECT_EQ(v.ValueType, type);
    EXPECT_EQ(v.AreaKind, 's');
    EXPECT_EQ(v.AreaSize, 12);
    EXPECT_EQ(v.AreaStruct, 3);
    EXPECT_EQ(v.CtorArgs, "1,2");
    EXPECT_EQ(v.Delimiter, ')');
    EXPECT_TRUE(v.IsReturned);
  }
}

// Texts with bytes above 127 go through the ANSI code page (1252 in the test
// prefix).
TEST_F(Values, TextsThroughTheAnsiCodePage) {
  // The bytes expected below are those of code page 1252. Under another one they would rightly
  // differ, so the test is skipped and does not fail.
  if (GetACP() != 1252) GTEST_SKIP() << "ANSI code page is not 1252";
  TRPar v = FromText("Grüße");
  // The flag must be checked before WideForm(), because that call makes the wide text and clears
  // the flag.
  EXPECT_TRUE(v.WideStale);  // derived only when asked for
  EXPECT_EQ(v.WideForm(), L"Gr\u00fc\u00dfe");
  EXPECT_FALSE(v.WideStale);
  v = Normalized(VT_WIDESTRING, [](TRPar& r) { r.WideText = L"\u20ac5"; });
  // The literal is split because 5 is a hex digit and would otherwise become part of the escape.
  // The text starts with the euro sign, so it is no number and IntValue is 0.
  EXPECT_EQ(v.Text, "\x80" "5");
  EXPECT_EQ(v.IntValue, 0);
}

// An argument travels as one 32-bit word. Integers and strings pass IntValue; floats are narrowed
// to a single and pass its bits, so 1.0 becomes 0x3F800000.
TEST_F(Values, DllArgumentWord) {
  // The first float row also has IntValue 1, which would show up as word 1 if the wrong field were
  // taken. The VT_INT64 row fills IntValue alone, so the word comes from there.
  struct Case {
    uint8_t type;
    int32_t intValue;
    double floatValue;
    float singleValue;
    uint32_t word;
  } cases[] = {
      {VT_INT, -1, 0, 0, 0xFFFFFFFFu},
      {VT_INT64, 5, 0, 0, 5u},
      {VT_STRING, 12, 0, 0, 12u},
      {VT_FLOAT, 1, 1.0, 0, 0x3F800000u},
      {VT_FLOAT, 0, 1e39, 0, 0u},           // outside the single range
      {VT_SINGLE, -2, 0, -2.0f, 0xC0000000u},
  };
  for (const Case& c : cases) {
    // The record is not normalized, so the word depends on exactly the fields that the row sets.
    TRPar v;
    v.ValueType = c.type;
    v.IntValue = c.intValue;
    v.FloatValue = c.floatValue;
    v.SingleValue = c.singleValue;
    EXPECT_EQ(ParToDllArg(v), c.word) << "type " << int(c.type);
  }
}

TEST_F(Values, ClearAndClearSlot) {
  // Starting from a normalized "12" gives all the number fields a value that Clear must remove;
  // the lines below fill the rest.
  TRPar v = FromText("12");
  v.AreaKind = 'o';
  v.AreaSize = 8;
  v.AreaStruct = 2;
  v.CtorArgs = "a";
  v.Delimiter = ',';
  v.IsReturned = true;
  v.Clear();
  EXPECT_EQ(v.IntValue, 0);
  EXPECT_EQ(v.Int64Value, 0);
  EXPECT_EQ(v.FloatValue, 0);
  EXPECT_EQ(v.SingleValue, 0);
  EXPECT_TRUE(v.Text.empty() && v.WideText.empty() && v.CtorArgs.empty());
  EXPECT_EQ(v.ValueType, VT_NONE);
  // The empty state of AreaKind and Delimiter is a blank, not a zero byte.
  EXPECT_EQ(v.AreaKind, ' ');
  EXPECT_EQ(v.AreaSize, 0);
  EXPECT_EQ(v.AreaStruct, 0);
  EXPECT_EQ(v.Delimiter, ' ');
  EXPECT_FALSE(v.IsReturned);

  TParStack p;
  p.Slots[15].Text.Assign("a");
  p.Slots[15].WideText = L"a";
  p.Slots[15].Int64 = 1;
  p.Slots[15].Float = 1;
  p.Slots[15].AreaKind = 'b';
  p.Slots[15].AreaSize = 4;
  p.Slots[15].AreaStruct = -1;
  p.Slots[15].ValueType = VT_STRING;
  p.ClearSlot(15);
  // An index outside the slots must write nothing, at either end of the array.
  p.ClearSlot(16);  // ignored
  p.ClearSlot(-1);
  EXPECT_TRUE(p.Slots[15].Text.empty() && p.Slots[15].WideText.empty());
  EXPECT_EQ(p.Slots[15].Int64, 0);
  EXPECT_EQ(p.Slots[15].Float, 0);
  EXPECT_EQ(p.Slots[15].AreaKind, ' ');
  EXPECT_EQ(p.Slots[15].AreaSize, 0);
  EXPECT_EQ(p.Slots[15].AreaStruct, 0);
  EXPECT_EQ(p.Slots[15].ValueType, VT_NONE);

  // ClearAll leaves every slot as a fresh block has it.
  TParStack all;
  for (int i = 0; i < ParamSlots; ++i) {
    // The text is long enough to need storage of its own in usual string implementations, so
    // clearing is tried on more than the short form.
    all.Slots[i].Text.Assign("text of a slot longer than short");
    all.Slots[i].WideText = L"w";
    // Counting from 1 gives slot 0 a value other than the cleared one as well.
    all.Slots[i].Int64 = i + 1;
    all.Slots[i].Float = 0.5;
    all.Slots[i].AreaKind = 's';
    all.Slots[i].AreaSize = 8;
    all.Slots[i].AreaStruct = 3;
    all.Slots[i].ValueType = VT_FLOAT;
  }
  // The slots were written directly and without NoteSlotUsed. A block that has not been cleared
  // before must still be emptied completely.
  all.ClearAll();
  // Comparing with a new block instead of fixed values keeps this check right when the defaults of
  // a slot change.
  const TParStack fresh;
  for (int i = 0; i < ParamSlots; ++i) {
    EXPECT_TRUE(all.Slots[i].Text.empty() && all.Slots[i].WideText.empty()) << i;
    EXPECT_EQ(all.Slots[i].Int64, fresh.Slots[i].Int64) << i;
    EXPECT_EQ(all.Slots[i].Float, fresh.Slots[i].Float) << i;
    EXPECT_EQ(all.Slots[i].AreaKind, fresh.Slots[i].AreaKind) << i;
    EXPECT_EQ(all.Slots[i].AreaSize, fresh.Slots[i].AreaSize) << i;
    EXPECT_EQ(all.Slots[i].AreaStruct, fresh.Slots[i].AreaStruct) << i;
    EXPECT_EQ(all.Slots[i].ValueType, fresh.Slots[i].ValueType) << i;
  }

  // After ClearAll, slots filled by the call routines are emptied again by
  // the next ClearAll; so is a block copied from one written directly.
  TRPar arg;
  arg.Text = "argument text longer than the short form";
  arg.Int64Value = 9;
  arg.ValueType = VT_STRING;
  arg.AreaKind = 'b';
  arg.AreaSize = 4;
  // StoreArgumentSlot has to record slot 7 as used by itself, since the test makes no NoteSlotUsed
  // call for it and expects the next ClearAll to empty it.
  StoreArgumentSlot(all, 7, arg);
  // A slot written directly after a ClearAll is announced this way, so that the next ClearAll
  // includes it.
  all.NoteSlotUsed(0);
  all.Slots[0].Text.Assign("returned");
  all.ClearAll();
  EXPECT_TRUE(all.Slots[7].Text.empty() && all.Slots[0].Text.empty());
  EXPECT_EQ(all.Slots[7].Int64, 0);
  EXPECT_EQ(all.Slots[7].AreaKind, ' ');
  EXPECT_EQ(all.Slots[7].AreaSize, 0);
  EXPECT_EQ(all.Slots[7].ValueType, VT_NONE);
  TParStack written;
  written.Slots[12].Text.Assign("direct");
  written.Slots[12].Float = 2;
  // The assignment must bring along what the source block knows about its used slots. If the
  // target kept its own state from the ClearAll just before, slot 12 would count as unused and its
  // text would survive.
  all = written;
  all.ClearAll();
  EXPECT_TRUE(all.Slots[12].Text.empty());
  EXPECT_EQ(all.Slots[12].Float, 0);
}

}  // namespace
