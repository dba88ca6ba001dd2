// Unit tests of a string variable's text: a long copy shares its characters
// until either side changes, a pinned text is never shared, short texts are
// copied, long texts stored anew have room to grow, and storage far larger
// than the text is given back.
#include "core/variable_text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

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

// A writer of a variable's text and the text it leaves.
struct TWriteCase {
  const char* Name;
  void (*Write)(TVarText&);
  std::string Want;
};
// The writers that change a text where it is kept.
std::vector<TWriteCase> Writers(std::initializer_list<TWriteCase> more) {
  std::vector<TWriteCase> cases = {
      {"Edit", [](TVarText& v) { v.Edit()[0] = 'x'; }, "x" + Long.substr(1)},
      {"Fresh", [](TVarText& v) { v.Fresh(3).assign("new"); }, "new"},
      {"Assign", [](TVarText& v) { v.Assign(std::string("xy")); }, "xy"},
      {"Clear", [](TVarText& v) { v.Clear(); }, ""},
  };
  cases.insert(cases.end(), more);
  return cases;
}

TEST(VariableText, EveryWriterLeavesTheOtherSideIntact) {
  const auto cases = Writers({
      {"Take", [](TVarText& v) { std::string s = "taken"; v.Take(s); }, "taken"},
      {"Pin", [](TVarText& v) { const_cast<char*>(v.Pin())[0] = 'p'; }, "p" + Long.substr(1)},
  });
  for (const TWriteCase& c : cases) {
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

const std::string Big(1 << 20, 'b');

TEST(VariableText, StorageFarLargerThanTheTextIsGivenBack) {
  struct TCase {
    const char* Name;
    void (*Write)(TVarText&);
    std::string Want;
  };
  const TCase cases[] = {
      {"Assign empty", [](TVarText& v) { v.Assign(std::string()); }, ""},
      {"Assign short", [](TVarText& v) { v.Assign(std::string("short")); }, "short"},
      {"Assign a quarter",
       [](TVarText& v) { v.Assign(Big.substr(0, Big.size() / 4)); }, Big.substr(0, Big.size() / 4)},
      {"Clear", [](TVarText& v) { v.Clear(); }, ""},
      {"Fresh", [](TVarText& v) { v.Fresh(2).assign("fr"); }, "fr"},
      {"TakeResult short", [](TVarText& v) { std::string s = "taken"; v.TakeResult(s); }, "taken"},
  };
  for (const TCase& c : cases) {
    for (bool shared : {false, true}) {
      TVarText t, u;
      t.Assign(Big);
      if (shared) u.ShareFrom(t);
      c.Write(t);
      EXPECT_EQ(t.Get(), c.Want) << c.Name << shared;
      EXPECT_LT(t.Get().capacity(), MinSpareStorage + c.Want.size() * 2) << c.Name << shared;
      if (shared) {
        EXPECT_EQ(u.Get(), Big) << c.Name;
      }
      // The last holder of a shared text gives its storage back too.
      if (shared) {
        c.Write(u);
        EXPECT_LT(u.Get().capacity(), MinSpareStorage + c.Want.size() * 2) << c.Name;
      }
    }
  }
}

TEST(VariableText, ALongResultLeavesTheFormerStorageNowhere) {
  TVarText t;
  t.Assign(Big);
  std::string result(Big.size() / 2, 'r');
  t.TakeResult(result);
  EXPECT_EQ(t.size(), Big.size() / 2);
  EXPECT_TRUE(result.empty());
  EXPECT_LT(result.capacity(), MinSpareStorage);
}

TEST(VariableText, StorageOfAboutTheTextsSizeIsKept) {
  TVarText t;
  t.Assign(Big);
  const char* storage = t.Get().data();
  for (size_t n : {Big.size(), Big.size() - 1000, Big.size() / 2 + 1000, Big.size() * 3 / 2}) {
    t.Assign(std::string(n, 'k'));
    EXPECT_EQ(t.Get().data(), storage) << n;
  }
  // Short texts keep theirs: only large storage is given back.
  TVarText s;
  s.Assign(std::string(MinSpareStorage / 2, 's'));
  storage = s.Get().data();
  s.Assign(std::string("s"));
  EXPECT_EQ(s.Get().data(), storage);
  s.Clear();
  EXPECT_EQ(s.Get().data(), storage);
}

TEST(VariableText, AppendsKeepTheirRoom) {
  // S$ = S$ + piece: the storage grows by steps and is never taken for
  // storage to give back, however far the text has grown into it.
  TVarText t;
  const std::string piece(1000, 'p');
  int moves = 0;
  const char* storage = t.Get().data();
  for (int i = 0; i < 4000; ++i) {
    std::string& text = t.Edit(t.size() + piece.size());
    text.append(piece);
    ASSERT_FALSE(IsSpareStorage(text.capacity(), text.size())) << i;
    if (text.data() != storage) ++moves;
    storage = text.data();
  }
  EXPECT_LE(moves, 30);
}

TEST(VariableText, PinnedStorageStaysWhereItIs) {
  for (bool clear : {false, true}) {
    TVarText t;
    t.Assign(Big);
    const char* pinned = t.Pin();
    if (clear) t.Clear();
    else t.Assign(std::string("p"));
    EXPECT_EQ(t.Get().data(), pinned) << clear;
  }
}

// A pinned text shared with a reader that uses it at once (PRINT # leaves
// such a share in the result record), then changed through its variable:
// the share keeps the text it read, and the characters stay where the
// address points.
TEST(VariableText, APinnedTextChangedLeavesItsSharesTheirText) {
  const auto cases = Writers({{"ShareFrom", [](TVarText& v) { v.ShareFrom(TTextShare()); }, ""}});
  for (const TWriteCase& c : cases) {
    TVarText t;
    t.Assign(Long);
    const char* pinned = t.Pin();
    TTextShare share = t.Share(true);
    ASSERT_TRUE(share) << c.Name;
    c.Write(t);
    EXPECT_EQ(t.Get(), c.Want) << c.Name;
    EXPECT_EQ(t.Get().data(), pinned) << c.Name;
    EXPECT_EQ(share.Text(), Long) << c.Name;
    EXPECT_FALSE(share.Block()->Pinned) << c.Name;
    // Shared again by a reader, the pinned text is read as it is now.
    if (TTextShare again = t.Share(true)) EXPECT_EQ(again.Text(), c.Want) << c.Name;
  }
}

TEST(TextStorage, HelpersGiveBackOnlyStorageFarLargerThanTheText) {
  struct TCase {
    const char* Name;
    size_t Before;   // length of the text before
    size_t After;    // length after
    bool GivenBack;  // the storage is given back
  };
  const TCase cases[] = {
      {"big to empty", 1 << 20, 0, true},
      {"big to short", 1 << 20, 10, true},
      {"big to a fifth", 1 << 20, (1 << 20) / 5, true},
      {"big to a half", 1 << 20, (1 << 20) / 2, false},
      {"small to empty", MinSpareStorage / 2, 0, false},
  };
  for (const TCase& c : cases) {
    // AssignText: a new text.
    std::string a(c.Before, 'a');
    const char* before = a.data();
    const std::string next(c.After, 'n');
    AssignText(a, next);
    EXPECT_EQ(a, next) << c.Name;
    EXPECT_EQ(a.data() != before, c.GivenBack) << c.Name;
    // GiveBackSpareStorage: the text cut short keeps its characters.
    std::string g(c.Before, 'g');
    before = g.data();
    g.resize(c.After);
    GiveBackSpareStorage(g);
    EXPECT_EQ(g, std::string(c.After, 'g')) << c.Name;
    EXPECT_EQ(g.data() != before, c.GivenBack) << c.Name;
  }
  // Wide texts count their storage in bytes.
  std::wstring w(MinSpareStorage, L'w');
  w.resize(10);
  GiveBackSpareStorage(w);
  EXPECT_EQ(w, std::wstring(10, L'w'));
  EXPECT_LT(w.capacity() * sizeof(wchar_t), MinSpareStorage);
  // ClearText: whatever is large goes.
  std::string big(MinSpareStorage, 'c'), small(MinSpareStorage / 2, 'c');
  const char* kept = small.data();
  ClearText(big);
  ClearText(small);
  EXPECT_TRUE(big.empty() && small.empty());
  EXPECT_LT(big.capacity(), MinSpareStorage);
  EXPECT_EQ(small.data(), kept);
}

}  // namespace
