// Unit tests of a string variable's text: a long copy shares its characters
// until either side changes, a pinned text is never shared, short texts are
// copied, and long texts stored anew have room to grow.
#include "core/variable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string Long(MinSharedTextLength, 'a');

TEST(VariableText, CopyOfALongTextSharesUntilEitherSideChanges) {
  TVarText t, u, w;
  t.Assign(Long);
  u.ShareFrom(t);
  w.ShareFrom(u);
  EXPECT_EQ(u.Get().data(), t.Get().data());
  EXPECT_EQ(w.Get().data(), t.Get().data());

  u.Edit().append("u");  // the changed side gets its own characters
  EXPECT_EQ(u.Get(), Long + "u");
  EXPECT_EQ(t.Get(), Long);
  EXPECT_EQ(w.Get(), Long);
  EXPECT_EQ(w.Get().data(), t.Get().data());

  t.Assign("short");  // a new value for the original leaves its copy alone
  EXPECT_EQ(w.Get(), Long);
  EXPECT_EQ(t.Get(), "short");
  // The last holder of shared characters owns them and edits them in place.
  const char* before = w.Get().data();
  w.Edit()[0] = 'b';
  EXPECT_EQ(w.Get().data(), before);
  EXPECT_FALSE(w.IsShared());
}

TEST(VariableText, EveryWriterLeavesTheOtherSideIntact) {
  struct TCase {
    const char* Name;
    void (*Write)(TVarText&);
    std::string Want;
  };
  const TCase cases[] = {
      {"Edit", [](TVarText& v) { v.Edit()[0] = 'x'; }, "x" + Long.substr(1)},
      {"Fresh", [](TVarText& v) { v.Fresh(3).assign("new"); }, "new"},
      {"Assign", [](TVarText& v) { v.Assign(std::string("xy")); }, "xy"},
      {"Take", [](TVarText& v) { std::string s = "taken"; v.Take(s); }, "taken"},
      {"Clear", [](TVarText& v) { v.Clear(); }, ""},
      {"Pin", [](TVarText& v) { const_cast<char*>(v.Pin())[0] = 'p'; }, "p" + Long.substr(1)},
  };
  for (const TCase& c : cases) {
    for (bool writeOriginal : {false, true}) {
      TVarText t, u;
      t.Assign(Long);
      u.ShareFrom(t);
      TVarText& written = writeOriginal ? t : u;
      const TVarText& other = writeOriginal ? u : t;
      c.Write(written);
      EXPECT_EQ(written.Get(), c.Want) << c.Name << writeOriginal;
      EXPECT_EQ(other.Get(), Long) << c.Name << writeOriginal;
    }
  }
}

TEST(VariableText, PinnedAndShortTextsAreCopied) {
  TVarText t, u, s, v;
  t.Assign(Long);
  const char* pinned = t.Pin();
  u.ShareFrom(t);
  EXPECT_NE(u.Get().data(), pinned);
  EXPECT_EQ(u.Get(), Long);
  // A new text taken over is no longer the one whose address was handed out.
  std::string other = Long;
  t.Take(other);
  v.ShareFrom(t);
  EXPECT_EQ(v.Get().data(), t.Get().data());

  s.Assign(std::string(MinSharedTextLength - 1, 's'));
  u.ShareFrom(s);
  EXPECT_FALSE(u.IsShared());
  EXPECT_EQ(u.Get(), s.Get());

  TVarText empty;
  EXPECT_EQ(empty.Pin(), nullptr);
  u.ShareFrom(u);
  EXPECT_EQ(u.Get(), s.Get());
}

TEST(VariableText, LongTextsStoredAnewHaveRoomToGrow) {
  const std::string big(MinRoomyTextLength, 'r');
  TVarText t, u;
  t.Assign(big);
  EXPECT_GE(t.Get().capacity(), big.size() + big.size() / 2);
  u.ShareFrom(t);
  u.Edit().append("x");  // unshared with room for what follows
  EXPECT_GE(u.Get().capacity(), big.size() + big.size() / 2);
  TVarText small;
  small.Assign(Long);
  EXPECT_LT(small.Get().capacity(), Long.size() + Long.size() / 2);
}

}  // namespace
