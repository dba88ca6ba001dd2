// Unit tests of the text helpers: searches, fields, replacement, upper-casing.
#include "core/text_helpers.h"
#include "core/short_text_copy.h"
#include "tests/unit/coded_executor.h"

#include <gtest/gtest.h>

TEST(TextHelpers, PosTopLevel) {
  struct Case { char sep; const char* text; int pos; } cases[] = {
      {',', "f(a,b),c", 7},
      {',', "\"a,b\",c", 6},
      {',', "a[1,2]", 0},
      {')', "x(1), 2)", 8},
      {'(', "ab(c(d))", 3},
      {',', "\"unclosed,", 0},
      {',', "", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PosTopLevel(c.sep, c.text), c.pos) << c.text;
  EXPECT_EQ(LastPosTopLevel('.', "a.b(c.d).e"), 9);
}

TEST(TextHelpers, PosTopLevelStepsOverCodedOperands) {
  UseCodedExecutor(true);
  std::string coded = std::string("A") + char(255) + ",,,," + ",B";
  EXPECT_EQ(PosTopLevel(',', coded), 7);
  std::string call = std::string("@") + char(12) + "1,2)" + ",x";
  EXPECT_EQ(PosTopLevel(',', call), 7);
  UseCodedExecutor(false);
  EXPECT_EQ(PosTopLevel(',', coded), 3);
}

TEST(TextHelpers, Fields) {
  EXPECT_EQ(GetField("a|b|c", "|", 2), "b");
  EXPECT_EQ(GetField("a|b|c", "|", 3), "c");
  EXPECT_EQ(GetField("a|b|c", "|", 4), "");
  EXPECT_EQ(GetField("a|b|c", "|", 0), "a");
  EXPECT_EQ(GetField("a||c", "|", 2), "");
  EXPECT_EQ(GetField("abc", "", 1), "abc");
  EXPECT_EQ(GetField("abc", "", 2), "");
  EXPECT_EQ(GetField("a<>bb<>c", "<>", 2), "bb");
  EXPECT_EQ(GetFieldW(L"a|b|c", L"|", 3), L"c");
  EXPECT_EQ(GetFieldStart("ab|cd|ef", "|", 3), 7);
  EXPECT_EQ(GetFieldStart("ab|cd|ef", "|", 1), 1);
  EXPECT_EQ(GetFieldStart("ab|cd|ef", "|", 5), 2147483647);
}

TEST(TextHelpers, ReplaceAndCount) {
  EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
  EXPECT_EQ(CountSubstr("aaa", "aa"), 2);
  EXPECT_EQ(CountSubstr("aaa", ""), 0);
  EXPECT_EQ(CountSubstrW(L"aaa", L"aa"), 2);
  EXPECT_EQ(ReplaceOutsideQuotes("?_a \"?_b\" ?_c", "?_", "P_"), "P_a \"?_b\" P_c");
  EXPECT_EQ(PosOutsideQuotes("ab", "\"ab\" ab"), 6);
  EXPECT_EQ(LastCharPos('.', "a.b.c"), 4);
  EXPECT_EQ(PosExW(L"b", L"abab", 3), 4);
  EXPECT_EQ(PosExW(std::wstring(), L"abab", 1), 0);
  std::wstring w = L"abcdef";
  DeleteW(w, 2, 3);
  EXPECT_EQ(w, L"aef");
  EXPECT_EQ(CopyW(L"abc", 0, 2), L"ab");
  EXPECT_EQ(CopyW(L"abc", 2, -1), L"");
}

TEST(TextHelpers, UpperCasing) {
  EXPECT_EQ(UpperCaseAscii("ab\xE4z"), "AB\xE4Z");
  EXPECT_EQ(UpperCaseGerman("\xE4\xF6\xFC\xDF\xE9"), "\xC4\xD6\xDC\xDF\xE9");
  std::string n = "a\xE4\xE9\xF7\xFF";
  UpcaseNameInPlace(n);
  EXPECT_EQ(n, "A\xC4\xC9\xF7\xFF");
}

// Every length up to beyond the inline limit, copied into a longer, an
// equally long and a shorter text: each byte lands once, in its place.
TEST(TextHelpers, ShortTextCopyEveryLength) {
  for (size_t n = 0; n <= 70; ++n) {
    std::string src(n, ' ');
    for (size_t i = 0; i < n; ++i) src[i] = char(1 + (i * 7) % 250);
    for (size_t before : {size_t(0), n, n + 5, size_t(80)}) {
      std::string dst(before, 'x');
      CopyShortText(dst, src);
      EXPECT_EQ(dst, src) << n << " into " << before;
    }
  }
}

// Every length up to beyond a few words: equal texts compare equal, and a
// text that differs in any one byte (first, last, in the overlap of the
// last word, or between) compares unequal; bytes after the length count
// for nothing.
TEST(TextHelpers, ShortTextCompareEveryLengthAndPlace) {
  for (size_t n = 0; n <= 40; ++n) {
    std::string a(n + 3, ' ');
    for (size_t i = 0; i < n; ++i) a[i] = char(1 + (i * 7) % 250);
    std::string b = a;
    b[n] = 'y';
    EXPECT_TRUE(SameShortBytes(a.data(), b.data(), n)) << n;
    for (size_t at = 0; at < n; ++at) {
      std::string c = a;
      c[at] = char(c[at] ^ 0x40);
      EXPECT_FALSE(SameShortBytes(a.data(), c.data(), n)) << n << " differing at " << at;
    }
  }
}
