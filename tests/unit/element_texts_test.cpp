// Unit tests of the texts of string-array elements and hash values: a moved
// text keeps its characters, its share and its pin, and whatever moves or
// drops elements first lets an open lend of one keep what it lent.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/arrays.h"
#include "core/hashes.h"
#include "core/string_append.h"
#include "core/values.h"
#include "core/variable_text.h"

namespace {

const std::string Long(MinLentLength + 10, 'e');

TEST(ElementTexts, AMovedTextKeepsItsCharactersShareAndPin) {
  TVarText t, u;
  t.Assign(Long);
  u.ShareFrom(t);
  TVarText moved(std::move(u));
  EXPECT_TRUE(moved.IsShared());
  EXPECT_EQ(moved.Get().data(), t.Get().data());
  EXPECT_TRUE(u.empty());
  EXPECT_FALSE(u.IsShared());
  t.Edit()[0] = 'x';  // the share moved with the text: the copy stays apart
  EXPECT_EQ(moved.Get(), Long);

  const char* pinned = t.Pin();
  TVarText w;
  w.ShareFrom(moved);  // dropped by the move assignment below
  w = std::move(t);
  EXPECT_TRUE(w.IsPinned());
  EXPECT_EQ(w.Get().data(), pinned);
  EXPECT_FALSE(t.IsPinned());
  EXPECT_EQ(moved.Get(), Long);
}

// An expression's lend of a text, open while it lives.
struct TOpenLend {
  TStringLend Lend;
  explicit TOpenLend(TVarText& text) {
    Lend.Target = &text;
    Lend.Lent = true;
    Lend.Length = text.size();
    Lend.Outer = ActiveStringLend;
    ActiveStringLend = &Lend;
  }
  ~TOpenLend() { ActiveStringLend = Lend.Outer; }
};

TEST(ElementTexts, ElementsThatMoveOrGoLetTheirLendsKeepWhatWasLent) {
  struct TCase {
    const char* Name;
    void (*Change)(TVarArr&);
    bool Keeps;  // the element moved or went: the lend holds a copy
  };
  const TCase cases[] = {
      {"grown within its room", [](TVarArr& a) { ResizeArrayStorage(a, 4); }, false},
      {"cut above the element", [](TVarArr& a) { ResizeArrayStorage(a, 2); }, false},
      {"grown into a new block", [](TVarArr& a) { ResizeArrayStorage(a, 1000); }, true},
      {"cut below the element", [](TVarArr& a) { ResizeArrayStorage(a, 1); }, true},
      {"storage dropped", [](TVarArr& a) { a.Storage.reset(); }, true},
      {"texts set anew", [](TVarArr& a) { SetTextElements(*a.Storage, {"x"}); }, true},
      {"hash grown into a new block",
       [](TVarArr& a) {
         for (int i = 0; i < 100; ++i) WriteHashEntry(a, std::to_string(i), "v");
       },
       true},
  };
  for (const TCase& c : cases) {
    const bool hash = std::string(c.Name).rfind("hash", 0) == 0;
    TVarArr a;
    a.TypeChar = hash ? TypeChar::Hash : TypeChar::String;
    a.IsDynamic = true;
    ResizeArrayStorage(a, 3);
    TArrStorage& s = *a.Storage;
    if (hash) s.ASSArr.shrink_to_fit();
    else s.StrArr.reserve(4);
    TVarText& text = hash ? s.ASSArr[1].Value : s.StrArr[1];
    text.Assign(Long);
    TOpenLend open(text);
    c.Change(a);
    EXPECT_EQ(open.Lend.Snapshotted, c.Keeps) << c.Name;
    EXPECT_EQ(open.Lend.Source().substr(0, open.Lend.Length), Long) << c.Name;
  }
}

}  // namespace
