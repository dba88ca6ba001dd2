// Unit tests of the value functions: strings, number conversions and bits,
// math and random numbers, Base64 and UTF-8, each called through the real
// function dispatcher at error level -3.
#include <cmath>

#include "core/message_table.h"
#include "core/settings.h"
#include "dispatch_fixture.h"

namespace {

using ValueFunctions = DispatchTest;

// LEN with a separator counts pieces, not characters: "a,b,,c" holds three commas and so four
// pieces, the empty one included, while an empty text has none. In "aaa" the separator "aa"
// matches at positions 1 and 2, which gives 3.
TEST_F(ValueFunctions, CuttingAndBuildingTexts) {
  // Counts that run past the end are cut, so MID$("Hallo", 4, 9) gives "lo", and a start past the
  // end gives an empty text without an error. A negative SUBSTR$ number counts from the right; -4
  // of three pieces is empty, but 0 is an error. The literal "\xC4" "BC" is split because a hex
  // escape would otherwise take in B and C as further digits.
  CheckCases({
      {"LEN(\"a,b,,c\", \",\")", "4", VT_INT},
      {"LEN(\"\", \",\")", "0", VT_INT},
      {"LEN(\"aaa\", \"aa\")", "3", VT_INT},  // overlapping separators count
      {"LEN(\"abc\", \"\")", "1", VT_INT},
      {"LEN(12345)", "5", VT_INT},
      {"TRIM$(\"  x y \t\")", "x y", VT_STRING},
      {"ORD(\"A\")", "65", VT_INT},
      {"ORD(\"\")", "0", VT_INT},
      {"ORD(\"\xE4\")", "228", VT_INT},
      {"CHR$(65)", "A", VT_STRING},
      {"CHR$(8364)", "\x80", VT_WIDESTRING},  // the euro sign, narrowed
      {"SPACE$(3)", "   ", VT_STRING},
      {"SPACE$(-1)", "", VT_STRING},
      {"MKSTR$(\"ab\", 3)", "ababab", VT_STRING},
      {"MKSTR$(\"ab\", 0)", "", VT_STRING},
      {"LEFT$(\"Hallo\", 2)", "Ha", VT_STRING},
      {"LEFT$(\"Hallo\", 0)", "", VT_STRING},
      {"RIGHT$(\"Hallo\", 10)", "Hallo", VT_STRING},
      {"RIGHT$(\"Hallo\", 2)", "lo", VT_STRING},
      {"MID$(\"Hallo\", 2, 3)", "all", VT_STRING},
      {"MID$(\"Hallo\", 0, 3)", "", VT_STRING},
      {"MID$(\"Hallo\", 4, 9)", "lo", VT_STRING},
      {"MID$(\"Hallo\", 6, 1)", "", VT_STRING},
      {"SUBSTR$(\"abc\", -1)", "c", VT_STRING},
      {"SUBSTR$(\"abc\", 4)", "", VT_STRING},
      {"SUBSTR$(\"abc\", 0)", "", VT_STRING, Err::SubstringBelowOne},
      {"SUBSTR$(\"a|b|c\", -1, \"|\")", "c", VT_STRING},
      {"SUBSTR$(\"a|b|c\", 5, \"|\")", "", VT_STRING},
      {"SUBSTR$(\"a|b|c\", 2, \"|\")", "b", VT_STRING},
      {"SUBSTR$(\"a|b|c\", -4, \"|\")", "", VT_STRING},
      {"UPPER$(\"ab\xE4\")", "AB\xC4", VT_STRING},
      {"LOWER$(\"\xC4" "BC\")", "\xE4" "bc", VT_STRING},
      {"UPPER$(12)", "12", VT_STRING},
      {"LEFT$(12, 1)", "1", 0, Err::WrongParamType},  // the program goes on
  });
}

// Wide strings stay wide; positions count UTF-16 units. W(...) is a wide
// string built from UTF-8 bytes, here the euro sign between "x" and "yz".
TEST_F(ValueFunctions, WideTextsKeepTheirType) {
  // The euro sign is one UTF-16 unit but three UTF-8 bytes, so w decodes to four units: x, euro,
  // y, z. The positions in the rows rest on that count.
  const std::wstring euro(1, wchar_t(0x20AC));
  const std::string w = "UTF8DECODE(\"x\xE2\x82\xACyz\")";
  // The expected value is a wide text because a comparison in bytes would let a result that was
  // narrowed on the way pass as equal.
  struct WideCase {
    std::string Expression;
    std::wstring Wide;
  } cases[] = {
      {"CHR$(8364)", euro},
      {"LEFT$(" + w + ", 2)", L"x" + euro},
      {"RIGHT$(" + w + ", 3)", euro + L"yz"},
      {"MID$(" + w + ", 2, 1)", euro},
      {"SUBSTR$(" + w + ", 2)", euro},
      {"SUBSTR$(" + w + ", -2, \"y\")", L"x" + euro},
      {"TRIM$(UTF8DECODE(\" \xE2\x82\xAC \"))", euro},
      {"TRANSLATE$(" + w + ", \"y\", \"b\")", L"x" + euro + L"bz"},
      {"DEL$(" + w + ", 3, 1)", L"x" + euro + L"z"},
      {"INS$(CHR$(8364), \"ab\", 2)", L"a" + euro + L"b"},
  };
  for (const WideCase& c : cases) {
    SCOPED_TRACE(c.Expression);
    const TRPar& r = Eval(c.Expression);
    EXPECT_EQ(ErrorNumber, 0);
    // The type is checked apart from the characters: a function that cut the bytes and returned
    // VT_STRING would lose the characters that the ANSI code page cannot hold.
    EXPECT_EQ(r.ValueType, VT_WIDESTRING);
    EXPECT_EQ(r.WideText, c.Wide);
  }
  // In w the x is unit 1, the euro sign unit 2 and y unit 3. Counted in UTF-8 bytes, y would be at
  // 5.
  EXPECT_EQ(Eval("INSTR(\"y\", " + w + ")").IntValue, 3);
  EXPECT_EQ(Eval("ORD(CHR$(8364))").IntValue, 0x20AC);
}

// Positions count UTF-16 units: a string is searched in its bytes (one unit
// each in 1252), a wide search in a string as the bytes of its units, and a
// text whose wide form holds a character its bytes cannot (a wide operand
// joined to a string) in its wide form. Starts at or past the end find
// nothing.
TEST_F(ValueFunctions, SearchAndCutPositionsInEitherForm) {
  // The expected positions need an ANSI code page with one byte for each unit. With any other,
  // "Grüße" would not have length 5, so the test stops here instead of reporting a row of
  // misleading differences.
  ASSERT_TRUE(AnsiBytesAreUnits());
  // The euro sign is byte 128 in code page 1252, so CHR$(8364) and CHR$(128) find each other in
  // both directions. CHR$(1234) has no byte there and would narrow to "?"; the rows with "a?b" and
  // with "?" make sure that such a substitute does not count as a match.
  CheckCases({
      {"INSTR(\"ü\", \"Grüße\")", "3", VT_INT},
      {"INSTR(\"ß\", \"Grüße\", 4)", "4", VT_INT},
      {"INSTR(CHR$(8364), \"a\" + CHR$(128) + \"b\")", "2", VT_INT},
      {"INSTR(CHR$(128), \"ab\" + CHR$(8364))", "3", VT_INT},
      {"INSTR(CHR$(1234), \"a?b\")", "0", VT_INT},
      {"INSTR(CHR$(1234), \"a\" $ CHR$(1234))", "2", VT_INT},
      {"INSTR(\"?\", \"a\" $ CHR$(1234))", "0", VT_INT},
      {"INSTR(\"c\", \"abc\", 3)", "3", VT_INT},
      {"INSTR(\"b\", \"abc\", 4)", "0", VT_INT},
      {"INSTR(\"b\", \"abc\", 99)", "0", VT_INT},
      {"INSTR(\"abcd\", \"abc\")", "0", VT_INT},
      {"INSTR(5, \"x5\" + CHR$(8364), 2)", "2", VT_INT},
      {"MID$(\"Grüße\", 3, 2)", "üß", VT_STRING},
      {"MID$(\"abc\", 4, 1)", "", VT_STRING},
      {"MID$(\"abc\", 3, 99)", "c", VT_STRING},
      {"LEFT$(\"Grüße\", 3)", "Grü", VT_STRING},
      {"RIGHT$(\"Grüße\", 2)", "ße", VT_STRING},
      {"LEN(\"Grüße\")", "5", VT_INT},
      {"SUBSTR$(\"Grüße\", -2)", "ß", VT_STRING},
      {"SUBSTR$(\"aübüc\", -1, \"ü\")", "c", VT_STRING},
      {"TRIM$(\" \xFC \")", "\xFC", VT_STRING},
      {"ORD(\"\xFC\")", "252", VT_INT},
  });
  // A string's wide form is derived from its bytes when it is asked for.
  const TRPar& r = Eval("MID$(\"Grüße\", 3, 2)");
  // The wide form is asked for through WideForm() and not read from WideText, since a VT_STRING
  // result may not have filled that field yet.
  EXPECT_EQ(r.WideForm(), L"\u00fc\u00df");
}

// With a separator, INS$ and DEL$ count pieces and keep the separators in step: inserting before
// piece 2 adds one comma, and deleting the first or last piece leaves no comma at the edge. A
// piece number past the end appends for INS$, without empty pieces in between, and changes nothing
// for DEL$.
TEST_F(ValueFunctions, SearchingAndChangingTexts) {
  // Position 0 sets an error and still gives a text: INS$ puts the new text in front, DEL$ returns
  // its input. The error differs for pieces and characters in DEL$. TRANSLATE$ does not search its
  // own replacements again, so "aaa" with "a" to "aa" ends at six letters.
  CheckCases({
      {"INSTR(\"\", \"abc\")", "0", VT_INT},
      {"INSTR(\"b\", \"abcb\", 3)", "4", VT_INT},
      {"INSTR(\"b\", \"abcb\", -2)", "2", VT_INT},
      {"INSTR(\"x\", \"abc\")", "0", VT_INT},
      {"INSTR(2, 123)", "2", VT_INT},
      {"INS$(\"X\", \"a,b,c\", 2, \",\")", "a,X,b,c", VT_STRING},
      {"INS$(\"X\", \"a,b,c\", 1, \",\")", "X,a,b,c", VT_STRING},
      {"INS$(\"X\", \"a,b\", 5, \",\")", "a,b,X", VT_STRING},
      {"INS$(\"XY\", \"abc\", 2)", "aXYbc", VT_STRING},
      {"INS$(\"XY\", \"abc\", 9)", "abcXY", VT_STRING},
      {"INS$(\"XY\", \"abc\", 0)", "XYabc", VT_STRING, Err::StringIndexBelowOne},
      {"DEL$(\"a,b,c,d\", 2, 1, \",\")", "a,c,d", VT_STRING},
      {"DEL$(\"a,b,c,d\", 1, 1, \",\")", "b,c,d", VT_STRING},
      {"DEL$(\"a,b,c,d\", 4, 1, \",\")", "a,b,c", VT_STRING},
      {"DEL$(\"a,b,c,d\", 2, 2, \",\")", "a,d", VT_STRING},
      {"DEL$(\"a,b\", 5, 1, \",\")", "a,b", VT_STRING},
      {"DEL$(\"a,b\", 0, 1, \",\")", "a,b", VT_STRING, Err::SubstringBelowOne},
      {"DEL$(\"abcdef\", 2, 3)", "aef", VT_STRING},
      {"DEL$(\"abcdef\", 5, 9)", "abcd", VT_STRING},
      {"DEL$(\"abc\", 4, 1)", "abc", VT_STRING},
      {"DEL$(\"abc\", 0, 1)", "abc", VT_STRING, Err::StringIndexBelowOne},
      {"TRANSLATE$(\"aaa\", \"a\", \"aa\")", "aaaaaa", VT_STRING},
      {"TRANSLATE$(\"abc\", \"\", \"x\")", "abc", VT_STRING},
      {"TRANSLATE$(\"a.b.c\", \".\", \"\")", "abc", VT_STRING},
  });
}

// The text decides the type that VAL returns: whole numbers give VT_INT64, a point or exponent
// gives VT_FLOAT. "$1E" is read as hexadecimal 30 and yet comes back as a float, unlike "$FF".
// Blanks and a minus may stand between the base sign and the first digit, as in "$ -F".
TEST_F(ValueFunctions, NumberConversions) {
  // HEX$ writes a sign and the magnitude, not the two's complement, so -1 gives "-1". INT cuts
  // toward zero and gives 0 for 1e30, which no 64-bit integer holds. ROUND takes 2.5 to 3, but
  // 1.005 to 1.00, because the nearest double lies just below 1.005.
  CheckCases({
      {"VAL(\" 42 \")", "42", VT_INT64},
      {"VAL(\"1.5e3\")", "1500.000000", VT_FLOAT},
      {"VAL(\"$FF\")", "255", VT_INT64},
      {"VAL(\"&17\")", "15", VT_INT64},
      {"VAL(\"%101\")", "5", VT_INT64},
      {"VAL(\"$1E\")", "30.000000", VT_FLOAT},
      // A base number ends at the first character that is no digit of the
      // base (also a blank or "-" after a digit); what was read stands.
      {"VAL(\"%1021\")", "2", VT_INT64},
      {"VAL(\"$1G\")", "1", VT_INT64},
      {"VAL(\"&179\")", "15", VT_INT64},
      {"VAL(\"$1 2\")", "1", VT_INT64},
      {"VAL(\"$1-2\")", "1", VT_INT64},
      {"VAL(\"$ -F\")", "-15", VT_INT64},
      {"VAL(\"12abc\")", "12", VT_INT64},
      {"VAL(\"-3.5x\")", "-3.500000", VT_FLOAT},
      {"VAL(\"abc\")", "0", VT_INT64},
      {"VAL(\"\")", "0", VT_INT64},
      {"VAL(\"9223372036854775807\")", "9223372036854775807", VT_INT64},
      {"HEX$(255)", "FF", VT_STRING},
      {"HEX$(-255)", "-FF", VT_STRING},
      {"HEX$(-1)", "-1", VT_STRING},
      {"BIN$(0)", "0", VT_STRING},
      {"BIN$(5)", "101", VT_STRING},
      {"OCT$(8)", "10", VT_STRING},
      {"INT(-2.7)", "-2", VT_INT64},
      {"INT(1e30)", "0", VT_INT64},
      {"ROUND(2.5, 0)", "3.000000", VT_FLOAT},
      {"ROUND(-2.5, 0)", "-3.000000", VT_FLOAT},
      {"ROUND(1.005, 2)", "1.000000", VT_FLOAT},
      {"ROUND(1234, -2)", "1200.000000", VT_FLOAT},
      {"STR$(42)", "42", VT_STRING},
      {"STR$(1.5)", "1.500000", VT_STRING},
  });
  // These settings come after the first table, whose STR$ rows expect no padding and six decimals.
  Settings.Decimals = 2;
  Settings.NumWidth = 8;
  // 3.14159 is first rounded to "3.14" and then padded with four blanks to width 8. The whole
  // number 7 is padded too but gets no decimals.
  CheckCases({{"STR$(3.14159)", "    3.14", VT_STRING}, {"STR$(7)", "       7", VT_STRING}});
}

// SETBIT works on 32 bits: bit 35 leaves the value alone, whereas 259 is cut to 3 and sets 8.
// TESTBIT reaches into 64 bits, which is why its operand 2^40 comes from VAL.
TEST_F(ValueFunctions, BitsAndWords) {
  // MAKELONG takes the low word first: 1 + 2 * 65536 = 131073. SINGLE gives the bit pattern of the
  // single as an integer, and DOUBLE turns it back. NOT is logical, so 5 gives 0, while XOR works
  // on bits: 110 and 011 give 101.
  CheckCases({
      {"SETBIT(0, 3, 1)", "8", VT_INT},
      {"SETBIT(255, 0, 0)", "254", VT_INT},
      {"SETBIT(0, 35, 1)", "0", VT_INT},
      {"SETBIT(0, 259, 1)", "8", VT_INT},  // the low 8 bits of the bit number
      {"TESTBIT(VAL(\"1099511627776\"), 40)", "1", VT_INT},
      {"TESTBIT(-1, 64)", "0", VT_INT},
      {"MAKELONG(1, 2)", "131073", VT_INT},
      {"MAKELONG(65535, 65535)", "-1", VT_INT},
      {"HIWORD(131073)", "2", VT_INT},
      {"LOWORD(-1)", "65535", VT_INT},
      {"HIWORD(-1)", "65535", VT_INT},
      {"DOUBLE(SINGLE(1.5))", "1.500000", VT_FLOAT},
      {"SINGLE(1.0)", "1065353216", VT_INT},
      {"NOT(0)", "1", VT_LONG},
      {"NOT(5)", "0", VT_LONG},
      {"XOR(6, 3)", "5.000000", VT_FLOAT},
  });
}

// A value outside a function's domain sets BadFunctionValue and still yields NaN or an infinity,
// so these rows check the result and the error together.
TEST_F(ValueFunctions, MathAndItsDomainErrors) {
  // BETWEEN takes triples of value, low and high, with both bounds included, and one failing
  // triple makes the answer 0. RANGE with its bounds swapped gives the first one: 5 is below 10,
  // so the result is 10. NEARLY rounds ties to even, unlike ROUND.
  CheckCases({
      {"PI()", "3.141593", VT_FLOAT},
      {"SQRT(16)", "4.000000", VT_FLOAT},
      {"SQRT(-1)", "NaN", VT_FLOAT, Err::BadFunctionValue},
      {"LG(1000)", "3.000000", VT_FLOAT},
      {"LN(0)", "-Inf", VT_FLOAT, Err::BadFunctionValue},
      {"LG(-1)", "NaN", VT_FLOAT, Err::BadFunctionValue},
      {"COT(0)", "Inf", VT_FLOAT, Err::BadFunctionValue},
      {"SIN(0)", "0.000000", VT_FLOAT},
      {"COS(0)", "1.000000", VT_FLOAT},
      {"TAN(0)", "0.000000", VT_FLOAT},
      {"ARCTAN(1) * 4", "3.141593", VT_FLOAT},
      {"EXP(0)", "1.000000", VT_FLOAT},
      {"SQR(3)", "9.000000", VT_FLOAT},
      {"ABS(-2.5)", "2.500000", VT_FLOAT},
      {"NEARLY(1.004, 1.0049, 2)", "1", VT_INT},
      {"NEARLY(1.004, 1.006, 2)", "0", VT_INT},
      {"NEARLY(2.5, 3.5, 0)", "0", VT_INT},  // 2 and 4: ties go to even
      {"BETWEEN(5, 1, 10)", "1", VT_INT},
      {"BETWEEN(10, 1, 10)", "1", VT_INT},
      {"BETWEEN(5, 1, 10, 20, 1, 10)", "0", VT_INT},
      {"BETWEEN(5, 1, 10, 2, 1, 10, 3, 3, 3)", "1", VT_INT},
      {"RANGE(15, 1, 10)", "10.000000", VT_FLOAT},
      {"RANGE(-3, 1, 10)", "1.000000", VT_FLOAT},
      {"RANGE(5, 10, 1)", "10.000000", VT_FLOAT},
  });
  EXPECT_EQ(Eval("ABS(-7)").IntValue, 7);
}

// The generator is seeded again whenever RANDSEED changes, after which
// RANDSEED holds the complement of the seed: the same seed gives the same
// sequence.
TEST_F(ValueFunctions, RandomSequencesRepeatForTheSameSeed) {
  Settings.RandSeed = 42;
  std::vector<int32_t> first;
  for (int i = 0; i < 5; ++i) first.push_back(Eval("RND(1000)").IntValue);
  // The complement of 42 is -42 - 1 = -43.
  EXPECT_EQ(Settings.RandSeed, -43);
  // The first draws of MT19937 seeded with 42, scaled to 0..999.
  EXPECT_EQ(first[0], 374);
  // The second draw is about 0.7965 of the 32-bit range, which times 1000 and cut gives 796.
  EXPECT_EQ(first[1], 796);
  // RANDSEED now holds -43, so writing 42 is a change again and starts the sequence afresh.
  Settings.RandSeed = 42;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Eval("RND(1000)").IntValue, first[size_t(i)]);
  EXPECT_EQ(Eval("RND(1000)").ValueType, VT_LONG);
  // Here the values are random, so only their limits are checked: RND(n) stays below n, which
  // leaves just 0 for n = 1.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(Eval("RND(1)").IntValue, 0);
    EXPECT_EQ(Eval("RND(0)").IntValue, 0);
    // The draw is kept in a variable because a second Eval would give another number, and both
    // limits must hold for the same one.
    const int32_t negative = Eval("RND(-5)").IntValue;
    EXPECT_TRUE(negative >= -4 && negative <= 0) << negative;
    const double unit = Eval("RND()").FloatValue;
    EXPECT_TRUE(unit >= 0 && unit < 1) << unit;
  }
  EXPECT_EQ(ErrorNumber, 0);
}

// Three bytes fill four Base64 characters exactly, while the five of "Hallo" need one "=".
// Decoding accepts missing padding and a line break inside the data. A number is encoded as its
// text, with an error set.
TEST_F(ValueFunctions, Base64AndUtf8) {
  CheckCases({
      {"ENCODE64(\"\")", "", VT_STRING},
      {"ENCODE64(\"Hallo\")", "SGFsbG8=", VT_STRING},
      {"ENCODE64(\"Hal\")", "SGFs", VT_STRING},
      {"DECODE64(\"SGFsbG8\")", "Hallo", VT_STRING},
      {"DECODE64(\"SGFs\r\nbG8=\")", "Hallo", VT_STRING},
      {"DECODE64(\"\")", "", VT_STRING},
      {"ENCODE64(5)", "NQ==", 0, Err::WrongParamType},
  });
  // Eval leaves its result in EvalResult, which the following lines read. Character 228 is 0xE4,
  // in UTF-8 the two bytes C3 A4.
  Eval("UTF8ENCODE(CHR$(228))");
  EXPECT_EQ(EvalResult.Text, "\xC3\xA4");
  Eval("UTF8DECODE(UTF8ENCODE(CHR$(228)))");
  // Decoding gives a wide string even where the character would fit the ANSI code page.
  EXPECT_EQ(EvalResult.ValueType, VT_WIDESTRING);
  EXPECT_EQ(EvalResult.WideText, std::wstring(1, wchar_t(0xE4)));
  // Byte 195 is 0xC3, the lead byte of a two-byte sequence. Without its second byte the result is
  // empty, not a substitute character.
  Eval("UTF8DECODE(CHR$(195))");
  EXPECT_EQ(EvalResult.WideText, L"");
}

}  // namespace
