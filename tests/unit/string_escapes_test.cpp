// Unit tests of the escapes of string literals and of hash element writes.
#include <windows.h>

#include "core/hashes.h"
#include "core/message_table.h"
#include "core/string_escapes.h"
#include "eval_fixture.h"

namespace {

// Runs escape expansion, number formatting and hash writes against the evaluator's global state.
// Settings.Escape decides whether literals are expanded and whether a bad escape is also recorded
// as an error, while ErrorNumber and ErrorText carry what was recorded. Tests therefore set the
// mode they need and clear the error before a case that inspects it. The same expansion is checked
// directly through ExpandEscapes and through whole literals given to the evaluator.
TEST_F(EvalTest, EscapeSequences) {
  struct Case {
    const char* Text;
    std::string Expanded;
  } cases[] = {
      {"a\\nb", "a\r\nb"},     {"\\r\\t\\a\\b\\f", "\r\t\a\b\f"},
      {"\\z", std::string(1, '\0')}, {"\\q", "\""},
      {"\\\\", "\\"},          {"\\$", "\\$"},
      {"\\x41", "A"},          {"\\x4", "\\x4"},
      {"\\xZZ", "\\xZZ"},      {"x\\", "x\\"},
      {"\\d", "\\d"},          {"\\N", "\\N"},
  };
  // Modes 1 and 2 must give the same text. They differ only in the errors recorded, so an escape
  // that cannot be expanded stays as written in both.
  for (int strict = 1; strict <= 2; ++strict) {
    Settings.Escape = strict;
    for (const Case& c : cases) {
      ErrorNumber = 0;
      EXPECT_EQ(ExpandEscapes(c.Text), c.Expanded) << c.Text;
    }
  }
  // Mode 2 reports a hex escape that is cut short, such as "\x4", with just "\x" as its detail.
  // Two characters that are not hex digits, as in "\xZZ", pass without an error.
  struct StrictCase {
    const char* Text;
    int Error;
    const char* Detail;
  } strictCases[] = {
      {"\\d", Err::BadEscape, "\\d"},
      {"\\x4", Err::BadEscape, "\\x"},
      {"\\xZZ", 0, ""},
      {"\\:", Err::BadEscape, "\\:"},
      {"\\:nothing$", Err::VarNotDeclared, "NOTHING$"},  // the lookup's error came first
  };
  for (const StrictCase& c : strictCases) {
    Settings.Escape = 2;
    // Number and detail are cleared for each case; otherwise "\xZZ", which expects no error, would
    // still show the one from "\x4" before it.
    ErrorNumber = 0;
    ErrorText.clear();
    ExpandEscapes(c.Text);
    EXPECT_EQ(ErrorNumber, c.Error) << c.Text;
    EXPECT_EQ(ErrorText, c.Detail) << c.Text;
  }
}

TEST_F(EvalTest, EscapesInLiteralsFollowTheSetting) {
  // In raw mode with escapes on, a doubled backslash still becomes one, but "\n" and "\t" stay as
  // written. That holds for the first literal only: in the sum of two "\t" literals the second one
  // turns into a real tab. With Escape 0 even the doubled backslash is kept.
  const struct {
    int Escape;
    int Mode;
    const char* Literal;
    const char* Text;
  } cases[] = {
      {1, EvalMode::Any, "\"a\\tb\"", "a\tb"},
      {0, EvalMode::Any, "\"a\\tb\"", "a\\tb"},
      {2, EvalMode::Any, "\"a\\tb\"", "a\tb"},
      {1, EvalMode::RawString, "\"c:\\\\dir\\new\"", "c:\\dir\\new"},
      {1, EvalMode::RawString, "\"\\t\" + \"\\t\"", "\\t\t"},
      {0, EvalMode::RawString, "\"c:\\\\x\"", "c:\\\\x"},
  };
  for (const auto& c : cases) {
    Settings.Escape = c.Escape;
    EXPECT_EQ(Eval(c.Literal, TermRest, c.Mode).Text, c.Text) << c.Literal;
    EXPECT_EQ(ErrorNumber, 0) << c.Literal;
  }
}

TEST_F(EvalTest, VariableInsertion) {
  Var("name$ = \"Tom\"");
  Var("n% = 5");
  Var("a&b% = 8");
  Var("f! = 1.5");
  Var("QUAD big = 9223372036854775807");
  char separator[4] = {};
  // A float is inserted with the user's decimal separator, so the expected text for f! has to be
  // built from the locale.
  GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator);
  // A type suffix ends the name by itself, so the semicolon after n% stays in the text. A name
  // without a suffix, such as big, needs the semicolon as its end, and there it is swallowed.
  struct Case {
    const char* Text;
    std::string Expanded;
  } cases[] = {
      {"Hello \\:name$!", "Hello Tom!"},
      {"\\:n%;", "5;"},
      {"\\:NAME$", "Tom"},
      {"x=\\:f!", std::string("x=1") + separator + "5"},
      {"\\:big;!", "9223372036854775807!"},
      {"\\:a&b%;", "8;"},  // "a&" is unknown, "a&b%" is found at the next stop
      {"a \\:zz$ \\n", "a \\:zz$ \\n"},  // no variable: the rest stays as written
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandEscapes(c.Text), c.Expanded) << c.Text;
  // A failed lookup is recorded although the program never stops for it.
  ErrorNumber = 0;
  ExpandEscapes("\\:zz$");
  EXPECT_EQ(ErrorNumber, Err::VarNotDeclared);
  EXPECT_EQ(Settings.ErrorLevel, -3);

  PushCallFrame(0);  // a variable of an enclosing frame is not inserted
  EXPECT_EQ(ExpandEscapes("\\:name$ x"), "\\:name$ x");
}

TEST_F(EvalTest, GeneralNumberFormat) {
  // The precision counts significant digits. 0.1f widened to double is about 0.10000000149, which
  // 7 digits round back to "0.1". 1e20 has more integer digits than 15 and switches to exponent
  // form, as does 1.5e-7, while 0.0001 is still written out.
  const struct {
    double Value;
    int Precision;
    const char* Text;
  } cases[] = {
      {0, 15, "0"},          {1e20, 15, "1E20"},      {1.5e-7, 15, "1.5E-7"},
      {0.0001, 15, "0.0001"}, {123456, 15, "123456"}, {-2.25, 15, "-2.25"},
      {0.1f, 7, "0.1"},      {1.0 / 3, 15, "0.333333333333333"},
  };
  Settings.Escape = 1;
  for (const auto& c : cases) {
    std::string expected = c.Text;
    char separator[4] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator);
    for (char& ch : expected)
      if (ch == '.') ch = separator[0];
    EXPECT_EQ(FloatToGeneralText(c.Value, c.Precision), expected) << c.Value;
  }
}

TEST_F(EvalTest, HashWritesFollowHashMode) {
  Declare("HASH h[]");
  TVarArr& h = *Array("H");
  // Mode 0 tells keys apart by case: "k" and "K" make two entries, and the third write replaces
  // the value of "k", which leaves the count at 2.
  Settings.HashMode = 0;
  WriteHashEntry(h, "k", "1");
  WriteHashEntry(h, "K", "2");
  WriteHashEntry(h, "k", "3");
  EXPECT_EQ(h.Count, 2);
  EXPECT_EQ(Eval("h[\"k\"]").Text, "3");
  Settings.HashMode = 1;
  WriteHashEntry(h, "K", "4");  // the same key in another case: no new entry
  EXPECT_EQ(h.Count, 2);
  EXPECT_EQ(Eval("h[\"k\"]").Text, "4");
  EXPECT_EQ(h.Storage->ASSArr[1].Key, "K");
}

}  // namespace
