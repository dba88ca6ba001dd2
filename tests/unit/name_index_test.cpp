// Unit tests of the index by name of the variable and array tables: its
// answers always equal a search of the live entries from the newest down.
#include "core/name_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The table the index follows, searched the slow way.
struct TModel {
  std::vector<std::string> names{""};  // entry 0 unused; entries 1.. are live

  int32_t Newest(const std::string& name) const { return Older(name, int32_t(names.size())); }
  int32_t Older(const std::string& name, int32_t below) const {
    for (int32_t i = below - 1; i >= 1; --i)
      if (names[size_t(i)] == name) return i;
    return 0;
  }
};

// The places of the names (NewestPlace), taken once before the first step.
std::vector<const int32_t*> Places;

// Every name's chain, newest first, as the index gives it and as the
// model does; the place of each name holds its newest entry.
void ExpectSameChains(const TNameIndex& index, const TModel& model,
                      const std::vector<std::string>& names, const std::string& step) {
  for (size_t n = 0; n < names.size(); ++n) {
    const std::string& name = names[n];
    if (n < Places.size()) {
      ASSERT_EQ(*Places[n], model.Newest(name)) << "place of " << name << " after " << step;
    }
    std::string got, want;
    for (int32_t i = index.Newest(name); i > 0; i = index.Older(i)) got += std::to_string(i) + " ";
    for (int32_t i = model.Newest(name); i > 0; i = model.Older(name, i))
      want += std::to_string(i) + " ";
    ASSERT_EQ(got, want) << "name " << name << " after " << step;
  }
}

}  // namespace

// Frames come and go on top of the table, entries of one name at many
// levels, an entry renamed below newer entries of both its old and its
// new name, and entries entered again at places a cut-back freed: after
// every step each chain is what a search from the top finds, and the
// places taken at the start, also of names not entered yet, hold each
// name's newest entry.
TEST(NameIndex, ChainsFollowAddsCutsAndRenames) {
  const std::vector<std::string> names = {"G%", "D%", "A", "B$", "*", "X"};
  TNameIndex index;
  TModel model;
  Places.clear();
  for (const std::string& name : names) Places.push_back(index.NewestPlace(name));
  const auto add = [&](const std::string& name) {
    model.names.push_back(name);
    index.Add(name, int32_t(model.names.size() - 1));
  };
  const auto cutTo = [&](size_t count) {
    while (model.names.size() - 1 > count) {
      index.Remove(int32_t(model.names.size() - 1));
      model.names.pop_back();
    }
  };
  const auto rename = [&](int32_t entry, const std::string& name) {
    model.names[size_t(entry)] = name;
    index.Rename(entry, name);
  };
  add("G%");
  add("A");
  add("*");
  ExpectSameChains(index, model, names, "globals");
  // A recursion that declares D% at every level and G% at every third;
  // the deepest levels also hold an "*" entry.
  std::vector<size_t> marks;
  for (int level = 1; level <= 30; ++level) {
    marks.push_back(model.names.size() - 1);
    add("D%");
    if (level % 3 == 0) add("G%");
    if (level > 25) add("*");
  }
  ExpectSameChains(index, model, names, "descent");
  // An entry in the middle of the table moves from D% to "*" with newer
  // entries of both names above it, then to a name never used before.
  rename(int32_t(marks[20]) + 1, "*");
  ExpectSameChains(index, model, names, "rename into a chain");
  rename(int32_t(marks[20]) + 1, "X");
  ExpectSameChains(index, model, names, "rename to a new name");
  // The newest entry of its name renamed to the name of an older entry.
  rename(int32_t(model.names.size() - 1), "A");
  ExpectSameChains(index, model, names, "rename of the newest");
  // Back up level by level; every fifth level calls once more on the way
  // and declares other names where the ended frames stood.
  while (!marks.empty()) {
    cutTo(marks.back());
    marks.pop_back();
    ExpectSameChains(index, model, names, "return to level " + std::to_string(marks.size()));
    if (marks.size() % 5 == 0) {
      const size_t mark = model.names.size() - 1;
      add("B$");
      add("G%");
      add(marks.size() % 2 ? "D%" : "A");
      ExpectSameChains(index, model, names, "call at level " + std::to_string(marks.size()));
      cutTo(mark);
    }
  }
  EXPECT_EQ(model.names.size(), 4u);
  ExpectSameChains(index, model, names, "the end");
  const uint32_t epoch = NameIndexEpoch;
  index.Clear();
  Places.clear();
  EXPECT_NE(NameIndexEpoch, epoch);
  for (const std::string& name : names) EXPECT_EQ(index.Newest(name), 0) << name;
  // A cleared index takes entries from the first again.
  index.Add("G%", 1);
  EXPECT_EQ(index.Newest("G%"), 1);
  EXPECT_EQ(index.Older(1), 0);
}
