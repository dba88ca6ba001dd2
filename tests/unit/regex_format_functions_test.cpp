// Unit tests of MATCH$, FORMAT$ and of INSTR and TRANSLATE$ under the REGEX
// setting, through the real function dispatcher at error level -3: the
// last-match state they leave, refused patterns (warning 284), and the
// format errors (296).
#include <windows.h>

#include <string>

#include "builtins/regex_match.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "dispatch_fixture.h"

namespace {

class PatternFunctions : public DispatchTest {
 protected:
  // The last match as the system variables read it.
  void ExpectLastMatch(const char* text, int32_t position, int32_t length) {
    EXPECT_EQ(Eval("$MATCH").Text, text);
    EXPECT_EQ(Eval("%MATCHPOS").IntValue, position);
    EXPECT_EQ(Eval("%MATCHLEN").IntValue, length);
  }
};

TEST_F(PatternFunctions, MatchSetsTheLastMatch) {
  EXPECT_EQ(Eval("MATCH$(\"[0-9]+\", \"ab123cd\")").Text, "123");
  ExpectLastMatch("123", 3, 3);
  EXPECT_EQ(Eval("MATCH$(\"x\", \"abc\")").Text, "");
  ExpectLastMatch("", -1, -1);
  CheckCases({
      {"MATCH$(\"~d+\", \"a42\")", "42", VT_STRING},
      {"MATCH$(\"\\\\d\", \"a\\\\d\")", "\\d", VT_STRING},  // reaches the engine as \d
      {"MATCH$(\"(?i)b+\", \"aBbc\")", "Bb", VT_STRING},
      {"MATCH$(\"x*\", \"abc\")", "", VT_STRING},
  });
}

// More patterns in turn than the compiled ones kept: each answers for
// itself when it comes round again, kept or compiled anew.
TEST_F(PatternFunctions, ManyPatternsInTurn) {
  for (int round = 0; round < 2; ++round) {
    for (int n = 0; n < 12; ++n) {
      const std::string digit = std::to_string(n % 10);
      const std::string pattern = "x" + digit + "{" + std::to_string(n / 10 + 1) + "}";
      const std::string text = "ax" + std::string(size_t(n / 10 + 1), digit[0]) + "b";
      EXPECT_EQ(Eval("MATCH$(\"" + pattern + "\", \"" + text + "\")").Text,
                text.substr(1, text.size() - 2))
          << pattern;
    }
  }
  ExpectLastMatch("x11", 2, 3);
}

TEST_F(PatternFunctions, RefusedPatternsWarn) {
  EXPECT_EQ(Eval("MATCH$(\"b\", \"abc\")").Text, "b");
  CheckCases({{"MATCH$(\"(\", \"abc\")", "", VT_STRING, Err::RegexFailed}});
  ExpectLastMatch("b", 2, 1);  // a pattern that does not compile leaves it
  // A pattern that runs out of steps is refused the same way.
  CheckCases({{"MATCH$(\"(a+)+b\", MKSTR$(\"a\", 100000))", "", VT_STRING, Err::RegexFailed}});
  ExpectLastMatch("", -1, -1);
  Eval("MATCH$(\"(\", \"abc\")");
  EXPECT_EQ(ErrorText, "(");
}

TEST_F(PatternFunctions, InstrAndTranslateTakePatternsUnderRegex) {
  Settings.Regex = true;
  CheckCases({
      {"INSTR(\"~d+\", \"ab12cd\")", "3", VT_INT},
      {"INSTR(\"b\", \"abcb\", 3)", "4", VT_INT},
      {"INSTR(\"^c\", \"abc\", 3)", "3", VT_INT},  // the search begins at start
      {"INSTR(\"x\", \"abc\")", "0", VT_INT},
      {"INSTR(\"(\", \"abc\")", "0", VT_INT, Err::RegexFailed},
      {"TRANSLATE$(\"a1b22c333\", \"~d+\", \"#\")", "a#b#c#", VT_STRING},
      {"TRANSLATE$(\"abc\", \"x*\", \"-\")", "-a-b-c-", VT_STRING},
      {"TRANSLATE$(\"Hallo\", \"(?i)L\", \"~1\")", "Ha~1~1o", VT_STRING},  // taken literally
      {"TRANSLATE$(\"abc\", \"(\", \"x\")", "abc", VT_STRING, Err::RegexFailed},
  });
  // A replacement that runs out of steps leaves the text as it was.
  EXPECT_EQ(Eval("TRANSLATE$(MKSTR$(\"a\", 50000), \"(a|aa)*b\", \"x\")").Text, std::string(50000, 'a'));
  EXPECT_EQ(ErrorNumber, Err::RegexFailed);
  // The position inside the searched part stays in %MATCHPOS.
  Eval("INSTR(\"b\", \"abcb\", 3)");
  ExpectLastMatch("b", 2, 1);
  // TRANSLATE$ leaves the last match alone; a wide text stays wide.
  const TRPar& wide = Eval("TRANSLATE$(UTF8DECODE(\"x\xE2\x82\xACy\"), \"y\", \"z\")");
  EXPECT_EQ(wide.ValueType, VT_WIDESTRING);
  EXPECT_EQ(wide.WideText, std::wstring(L"x\x20AC" L"z"));
  ExpectLastMatch("b", 2, 1);
}

TEST_F(PatternFunctions, FormatItemsAndTheirErrors) {
  CheckCases({
      {"FORMAT$(\"%x\", 255)", "FF", VT_STRING},
      {"FORMAT$(\"[%5d]\", 42)", "[   42]", VT_STRING},
      {"FORMAT$(\"[%-5d]\", -42)", "[-42  ]", VT_STRING},
      {"FORMAT$(\"%d\", 2.9)", "2", VT_STRING},
      {"FORMAT$(\"%.3u\", 7)", "007", VT_STRING},
      {"FORMAT$(\"%p\", 4096)", "00001000", VT_STRING},
      {"FORMAT$(\"%p\", 4294967551)", "000000FF", VT_STRING},
      {"FORMAT$(\"100%% %d%%\", 5)", "100% 5%", VT_STRING},
      {"FORMAT$(\"%5b\", 5)", "%5b", VT_STRING},  // no item: a picture without places
      {"FORMAT$(\"%5B\", 1)", "", VT_STRING, Err::BadFormatString},
      {"FORMAT$(\"%d %x\", 1)", "", VT_STRING, Err::BadFormatString},
      {"FORMAT$(\"%s %d\", 1)", "", VT_STRING, Err::BadFormatString},
      {"FORMAT$(\"%d%\", 1)", "", VT_STRING, Err::BadFormatString},
  });
  // The search for the item sets the last match.
  EXPECT_EQ(Eval("FORMAT$(\"a %-4.1f b\", 1)").Text.size(), 8u);
  ExpectLastMatch("%-4.1f", 3, 6);
}

// Floats take the user's decimal separator.
TEST_F(PatternFunctions, FormatUsesTheLocaleSeparators) {
  char separator[8] = {};
  GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator);
  EXPECT_EQ(Eval("FORMAT$(\"%8.2f\", 3.14159)").Text, std::string("    3") + separator + "14");
  EXPECT_EQ(Eval("FORMAT$(\"0.00\", 2.5)").Text, std::string("2") + separator + "50");
}

}  // namespace
