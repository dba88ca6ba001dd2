// Unit tests of the internal string list: capacity, the index operations and
// their refusals, the prefix search, and the sort modes with and without a
// field separator.
#include "gui/string_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Exercises the one global string list through its free functions and checks both their return
// values and the list left behind. ListTop is the index of the last entry, so it is -1 for an
// empty list and one less than the number of entries otherwise. Because the list outlives a test,
// the fixture empties it before and after each one. Changing operations refuse a bad index or a
// full list by returning false.
class StringList : public ::testing::Test {
 protected:
  void SetUp() override { ClearListItems(); }
  void TearDown() override { ClearListItems(); }
  void Fill(const std::vector<std::string>& items) {
    ClearListItems();
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with a
    // partly filled list.
    for (const std::string& s : items) ASSERT_TRUE(AddListItem(s));
  }
  std::vector<std::string> Items() { return ListItems; }
};

TEST_F(StringList, EmptyList) {
  EXPECT_EQ(ListTop, -1);
  // Reading out of range gives an empty text, so the result alone cannot be told from an entry
  // that is empty.
  EXPECT_EQ(GetListItem(0), "");
  EXPECT_FALSE(DeleteListItem(0));
  EXPECT_FALSE(ReplaceListItem(0, "x"));
  EXPECT_FALSE(InsertListItem(0, "x"));
  EXPECT_EQ(FindListItem(-1, ""), -1);
}

TEST_F(StringList, HoldsExactly262144Entries) {
  // ASSERT stops at the first refusal instead of reporting the same failure for every remaining
  // entry.
  for (int i = 0; i < ListCapacity; ++i) ASSERT_TRUE(AddListItem("e"));
  EXPECT_EQ(ListTop, ListCapacity - 1);
  EXPECT_FALSE(AddListItem("one more"));
  EXPECT_FALSE(InsertListItem(0, "one more"));
  EXPECT_EQ(ListTop, ListCapacity - 1);
  // Deleting one entry makes room for exactly the one inserted next.
  EXPECT_TRUE(DeleteListItem(5));
  EXPECT_TRUE(InsertListItem(0, "first"));
  EXPECT_EQ(GetListItem(0), "first");
}

TEST_F(StringList, IndexOperations) {
  Fill({"a", "b", "c"});
  EXPECT_FALSE(InsertListItem(3, "end"));  // appending is AddListItem's job
  EXPECT_TRUE(InsertListItem(2, "x"));     // before the last entry
  EXPECT_EQ(Items(), (std::vector<std::string>{"a", "b", "x", "c"}));
  EXPECT_FALSE(InsertListItem(-1, "y"));
  EXPECT_TRUE(ReplaceListItem(0, "A\r\nB"));
  EXPECT_EQ(GetListItem(0), "A\r\nB");
  EXPECT_TRUE(DeleteListItem(1));
  EXPECT_FALSE(DeleteListItem(3));
  EXPECT_EQ(Items(), (std::vector<std::string>{"A\r\nB", "x", "c"}));
  EXPECT_EQ(ListTop, 2);
  EXPECT_EQ(GetListItem(-1), "");
}

TEST_F(StringList, FindLooksAfterTheStartForAPrefix) {
  Fill({"Apfel", "Birne", "Apfelsine", "apfel"});
  // The search begins one past start, so -1 covers the whole list and -5 does the same. Case
  // counts: after index 2 only "apfel" is left, and "Apfel" does not match it. An empty text
  // matches the next entry if there is one.
  struct Case {
    int start;
    const char* text;
    int found;
  } cases[] = {{-1, "Apfel", 0}, {0, "Apfel", 2}, {2, "Apfel", -1}, {-1, "apf", 3},
               {1, "", 2},       {3, "", -1},     {-1, "Birnen", -1}, {-5, "Apfel", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(FindListItem(c.start, c.text), c.found) << c.start << " " << c.text;
}

TEST_F(StringList, CompareModes) {
  // Mode 1 compares character codes, and 7 acts like it here. Mode 2 ignores case for plain
  // letters but not for umlauts. Mode 5 compares the leading number, so "12abc" equals "12" and
  // "x" equals 0. A negative mode reverses the order, but -5 takes "12abc" as 0, which is why it
  // sorts after "1".
  struct Case {
    const char* a;
    const char* b;
    int mode;
    int sign;
  } cases[] = {
      {"abc", "abd", 1, -1},  {"ab", "abc", 1, -1},   {"b", "B", 1, 1},     {"\xE4", "z", 1, 1},
      {"b", "B", 2, 0},       {"a", "B", 2, -1},      {"\xE4", "\xC4", 2, 1}, {"abc", "abd", -1, 1},
      {"10", "9", 5, 1},      {"12abc", "12", 5, 0},  {"x", "0", 5, 0},     {"1.5e1", "15", 5, 0},
      {"12abc", "1", -5, 1},  {"10", "9", -5, -1},    {"a", "B", -2, 1},    {"b", "a", 7, 1},
      {"a", "A", 4, 0},
  };
  for (const Case& c : cases) {
    const int r = CompareListItems(c.a, c.b, c.mode);
    // Only the sign of the result is compared; its size is not part of what is checked.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b << " mode " << c.mode;
  }
}

TEST_F(StringList, SortByWholeEntriesAndByField) {
  Fill({"10", "9", "12ab", "x", "9"});
  SortListItems("", 0, 5);
  EXPECT_EQ(Items(), (std::vector<std::string>{"x", "9", "9", "10", "12ab"}));
  SortListItems("", 0, -5);  // "12ab" and "x" count as 0 now
  // The two entries that count as 0 keep the order the first sort gave them, "x" before "12ab".
  EXPECT_EQ(Items(), (std::vector<std::string>{"10", "9", "9", "x", "12ab"}));

  Fill({"b|3|one", "a|1|two", "c|2|three", "d|1|four"});
  // Fields count from 1, so 2 picks the digits. "a" and "d" both hold 1 and stay in the order they
  // were filled.
  SortListItems("|", 2, 1);
  EXPECT_EQ(Items(), (std::vector<std::string>{"a|1|two", "d|1|four", "c|2|three", "b|3|one"}));
  // The sort leaves its separator, field and mode in globals, where they can still be read
  // afterwards.
  EXPECT_EQ(ListSortSeparator, "|");
  EXPECT_EQ(ListSortField, 2);
  EXPECT_EQ(ListSortMode, 1);
}

}  // namespace
