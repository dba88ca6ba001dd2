// Unit tests of the texts of string-array elements and hash values, and of
// the counted shares values hold of them: a moved text keeps its
// characters, its share and its pin; a value's share keeps what it read
// however the element is moved, dropped or written; the one store of a
// value's text shares, appends in place or writes out.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/arrays.h"
#include "core/hashes.h"
#include "core/value_text.h"
#include "core/values.h"
#include "core/variable_text.h"

namespace {

const std::string Long(MinSharedTextLength + 10, 'e');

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

TEST(ElementTexts, AValuesShareKeepsWhatItReadWhenTheElementMovesGoesOrIsWritten) {
  struct TCase {
    const char* Name;
    void (*Change)(TVarArr&);
  };
  const TCase cases[] = {
      {"grown within its room", [](TVarArr& a) { ResizeArrayStorage(a, 4); }},
      {"cut above the element", [](TVarArr& a) { ResizeArrayStorage(a, 2); }},
      {"grown into a new block", [](TVarArr& a) { ResizeArrayStorage(a, 1000); }},
      {"cut below the element", [](TVarArr& a) { ResizeArrayStorage(a, 1); }},
      {"storage dropped", [](TVarArr& a) { a.Storage.reset(); }},
      {"texts set anew", [](TVarArr& a) { SetTextElements(*a.Storage, {"x"}); }},
      {"element written", [](TVarArr& a) { a.Storage->StrArr[1].Edit()[0] = 'x'; }},
      {"element cleared", [](TVarArr& a) { a.Storage->StrArr[1].Clear(); }},
      {"hash grown into a new block",
       [](TVarArr& a) {
         for (int i = 0; i < 100; ++i) WriteHashEntry(a, std::to_string(i), "v");
       }},
      {"hash value written", [](TVarArr& a) { a.Storage->ASSArr[1].Value.Assign("short"); }},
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
    const TTextShare read = text.Share();
    ASSERT_TRUE(read) << c.Name;
    c.Change(a);
    EXPECT_EQ(read.Text(), Long) << c.Name;
  }
}

TEST(ElementTexts, ShortAndPinnedTextsAreSharedOnlyWhereAllowed) {
  TVarText shortText, pinned;
  shortText.Assign("short");
  EXPECT_FALSE(shortText.Share());
  pinned.Assign(Long);
  const char* address = pinned.Pin();
  EXPECT_FALSE(pinned.Share());
  {
    // A reader that uses it before any code runs reads it in place.
    const TTextShare inPlace = pinned.Share(true);
    ASSERT_TRUE(inPlace);
    EXPECT_EQ(inPlace.Text().data(), address);
    // A value holding it that waits while other operands run takes a copy,
    // unless nothing after it runs code.
    TRPar waiting;
    waiting.Head = inPlace;
    HoldAside(waiting, true);
    EXPECT_TRUE(waiting.Head);
    HoldAside(waiting, false);
    EXPECT_FALSE(waiting.Head);
    EXPECT_EQ(waiting.Text, Long);
    TVarText copy;
    copy.ShareFrom(inPlace);  // never shared on: copied
    EXPECT_NE(copy.Get().data(), address);
  }
  // Written, the pinned characters stay where the program holds them.
  pinned.Edit()[0] = 'p';
  pinned.Assign(std::string(Long.size() - 1, 'q'));
  EXPECT_EQ(pinned.Get().data(), address);
}

// The one store of a value's text into its holder.
TEST(ElementTexts, StoreValueTextSharesAppendsInPlaceOrWritesOut) {
  // U$ = T$: shared, and the value still reads it.
  TVarText t, u;
  t.Assign(Long);
  TRPar value;
  value.Head = t.Share();
  StoreValueText(u, value);
  EXPECT_EQ(u.Get().data(), t.Get().data());
  EXPECT_EQ(value.Head.Text(), Long);

  // S$ = S$ + "ab": the value lets go first, so S$ appends where it stands
  // when it has room.
  TVarText s;
  s.Edit().reserve(4 * Long.size());
  s.Edit() = Long;
  const char* where = s.Get().data();
  value.Clear();
  value.Head = s.Share();
  value.Text = "ab";
  StoreValueText(s, value);
  EXPECT_EQ(s.Get(), Long + "ab");
  EXPECT_EQ(s.Get().data(), where);
  EXPECT_EQ(std::string(value.Head.Text()) + value.Text, Long + "ab");  // the text form stays

  // Another variable's text and a tail: written out once; T$ unchanged.
  TVarText w;
  value.Clear();
  value.Head = t.Share();
  value.Text = "cd";
  StoreValueText(w, value);
  EXPECT_EQ(w.Get(), Long + "cd");
  EXPECT_EQ(t.Get(), Long);

  // A long computed text is taken over, and the value reads it shared.
  TVarText r;
  value.Clear();
  value.Text = std::string(MinRoomyTextLength, 'r');
  const char* computed = value.Text.data();
  StoreValueText(r, value);
  EXPECT_EQ(r.Get().data(), computed);
  ASSERT_TRUE(value.Head);
  EXPECT_EQ(value.Head.Text().data(), computed);
}

}  // namespace
