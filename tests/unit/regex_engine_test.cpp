// Unit tests of the regular-expression engine on its own: the grammar as a
// table of pattern, text and leftmost match, the patterns it refuses, and
// the budget of steps that stops a pattern which would run for ever.
#include "builtins/regex_engine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MatchCase {
  const char* Pattern;
  std::string Text;
  int Start;  // -1: no match
  int Length;
};

void CheckMatches(std::initializer_list<MatchCase> cases) {
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(std::string("pattern ") + c.Pattern + " in " + c.Text);
    TRegex regex;
    ASSERT_TRUE(regex.Compile(c.Pattern));
    TRegexMatch match;
    TRegexBudget budget;
    const TRegexOutcome outcome = regex.Search(c.Text, 0, match, budget);
    if (c.Start < 0) {
      EXPECT_EQ(outcome, TRegexOutcome::NotFound);
      continue;
    }
    ASSERT_EQ(outcome, TRegexOutcome::Found);
    EXPECT_EQ(match.Start, size_t(c.Start));
    EXPECT_EQ(match.Length, size_t(c.Length));
  }
}

TEST(RegexEngine, LiteralsClassesAndEscapes) {
  CheckMatches({
      {"[0-9]+", "ab123cd", 2, 3},
      {"x", "abc", -1, 0},
      {"", "abc", 0, 0},
      {"~d+", "a42", 1, 2},
      {"~D+", "42ab7", 2, 2},
      {"~w+", "  foo_1 ", 2, 5},
      {"~W", "ab c", 2, 1},
      {"~s+", "a \t\r\nb", 1, 4},
      {"~S+", "  xy ", 2, 2},
      {"\\d", "a\\d", 1, 2},  // a backslash is an ordinary character
      {"~.", "ab.c", 2, 1},
      {"~~", "a~b", 1, 1},
      {"~(~)~[~]~*~+~?~{~}~|~^~$", "x()[]*+?{}|^$", 1, 12},
      {"~t~n~r~f~a~e", "x\t\n\r\f\a\x1B", 1, 6},
      {"~x41~x{42}~x7e", "zAB~", 1, 3},
      {"[abc]", "xxbx", 2, 1},
      {"[^abc]+", "abcdef", 3, 3},
      {"[]a]+", "x]a]", 1, 3},       // "]" first is a member
      {"[a-]+", "x-a-", 1, 3},       // "-" last is a member
      {"[~d~s]+", "ab1 2c", 2, 3},
      {"[~]~-]+", "x]-]", 1, 3},
      {"[~x41-~x43]+", "xABCD", 1, 3},
      {"[^~d]+", "12ab3", 2, 2},
      {"a{2", "aa{2", 1, 3},         // no quantifier: "{" is a literal
      {"x{,2}", "x{,2}", 0, 5},
  });
}

TEST(RegexEngine, QuantifiersGreedyAndLazy) {
  CheckMatches({
      {"a*", "aaab", 0, 3},
      {"a*?", "aaab", 0, 0},
      {"a+", "baaa", 1, 3},
      {"a+?", "baaa", 1, 1},
      {"ba?", "baa", 0, 2},
      {"ba??", "baa", 0, 1},
      {"a{2}", "aaaa", 0, 2},
      {"a{2,}", "aaaa", 0, 4},
      {"a{2,3}", "aaaa", 0, 3},
      {"a{2,3}?", "aaaa", 0, 2},
      {"a{0}b", "ab", 1, 1},
      {"a.*b", "aXbYb", 0, 5},
      {"a.*?b", "aXbYb", 0, 3},
      {"(?-g)a.*b", "aXbYb", 0, 3},     // greediness switched off
      {"(?-g)a.*?b", "aXbYb", 0, 5},    // and "?" turns it back on
      {"(a|ab)(c|bcd)(d*)", "abcd", 0, 4},
      {"(a*)*b", "aaab", 0, 4},         // an empty loop body cannot loop for ever
      {"(a*)+$", "aab", 3, 0},
      {"(|a)+b", "aab", 0, 3},
      {"(a?){3}b", "ab", 0, 2},
  });
}

TEST(RegexEngine, AlternationGroupsAndBackReferences) {
  CheckMatches({
      {"cat|dog", "hotdog", 3, 3},
      {"a|ab", "ab", 0, 1},             // the first alternative that fits wins
      {"x(a|b)+y", "xababy", 0, 6},
      {"(?:ab)+", "ababa", 0, 4},
      {"(a)(b)~2~1", "abba", 0, 4},
      {"(a+)~1", "aaa", 0, 2},
      {"(x)?~1", "y", -1, 0},           // a group that did not match fails its reference
      {"(a|b)~1", "abba", 1, 2},
      {"|", "abc", 0, 0},
      {"a||b", "b", 0, 0},
  });
}

TEST(RegexEngine, AnchorsAndLineBreaks) {
  CheckMatches({
      {"^b", "ab", -1, 0},
      {"^a", "ab", 0, 1},
      {"b$", "ab\n", -1, 0},            // "$" holds only at the very end
      {"b$", "ab", 1, 1},
      {"^b", "a\nb", -1, 0},
      {"(?m)^b", "a\nb", 2, 1},
      {"(?m)a$", "a\nb", 0, 1},
      {"(?m)a$", "a\r\nb", 0, 1},
      {"(?m)^b", "a\r\nb", 3, 1},
      {"(?m)^$", "a\r\n", 3, 0},        // not between CR and LF
      {"a.b", "a\nb", 0, 3},            // "." matches line breaks by default
      {"(?-s)a.b", "a\nb", -1, 0},
      {"(?-s)a.b", "a\rb", -1, 0},
      {"(?-s)a.b", "a-b", 0, 3},
      {"~bfoo~b", "afoo foo", 5, 3},
      {"~Boo", "foo oo", 1, 2},
      {"^", "", 0, 0},
      {"$", "ab", 2, 0},
  });
}

TEST(RegexEngine, ModifierSwitches) {
  CheckMatches({
      {"(?i)abc", "xABC", 1, 3},
      {"abc", "xABC", -1, 0},
      {"(?i)[a-c]+", "xAbC", 1, 3},
      {"(?i)[^a]", "Ab", 1, 1},
      {"(?i)\xE4", "\xC4", 0, 1},       // Windows-1252 umlauts fold too
      {"(?i)(a)~1", "aA", 0, 2},
      {"a(?i)b", "aB", 0, 2},
      {"a(?i)b", "AB", -1, 0},
      {"(?i)a(?-i)b", "Ab", 0, 2},
      {"(?i)a(?-i)b", "AB", -1, 0},
      {"((?i)a)b", "Ab", 0, 2},
      {"((?i)a)b", "AB", -1, 0},        // a switch ends with its group
      {"(?x) a b # comment\n c", "abc", 0, 3},
      {"(?x)a[ ]b", "a b", 0, 3},       // blanks in a set still count
      {"(?x)a ~ b", "a b", 0, 3},
  });
}

TEST(RegexEngine, RefusedPatterns) {
  for (const char* pattern :
       {"(", ")", "a)", "(a", "[a", "[]", "[b-a]", "*a", "+", "a**", "a{2}{3}", "a{3,2}", "^*",
        "~b+", "~", "a~", "~q", "~0", "(a)~2", "(?z)", "(?)", "(?i", "~x", "~x{}", "~x{100}",
        "a{70000}", "(a{1000}){1000}"}) {
    TRegex regex;
    EXPECT_FALSE(regex.Compile(pattern)) << pattern;
  }
}

TEST(RegexEngine, SearchesFromAnOffsetSeeTheTextBefore) {
  TRegex regex;
  ASSERT_TRUE(regex.Compile("~bb"));
  TRegexMatch match;
  TRegexBudget budget;
  EXPECT_EQ(regex.Search("ab b", 1, match, budget), TRegexOutcome::Found);
  EXPECT_EQ(match.Start, 3u);
  ASSERT_TRUE(regex.Compile("^a"));
  EXPECT_EQ(regex.Search("aa", 1, match, budget), TRegexOutcome::NotFound);
}

// Nested repetition that cannot match takes exponential time to fail; the
// budget stops it with OutOfSteps, and a search that has its budget left
// runs through a long text.
TEST(RegexEngine, TheBudgetStopsNestedRepetitionOverALongText) {
  const std::string text(100000, 'a');
  TRegex regex;
  TRegexMatch match;
  for (const char* pattern : {"(a+)+b", "(a|aa)*c", "(a*)*~d"}) {
    ASSERT_TRUE(regex.Compile(pattern));
    TRegexBudget budget;
    EXPECT_EQ(regex.Search(text, 0, match, budget), TRegexOutcome::OutOfSteps) << pattern;
    EXPECT_EQ(budget.StepsLeft, 0u);
  }
  ASSERT_TRUE(regex.Compile("a+$"));
  TRegexBudget budget;
  ASSERT_EQ(regex.Search(text, 0, match, budget), TRegexOutcome::Found);
  EXPECT_EQ(match.Length, text.size());
}

}  // namespace
