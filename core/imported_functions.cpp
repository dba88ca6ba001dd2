// Imported-function table: insertion-ordered entries, quicksort by name on request.
#include "core/imported_functions.h"

#include <algorithm>
#include <utility>

// Keeps imported names with their 64-bit values in one list, searched from the front, so sorting
// is not needed for Find.
TNumTable* DllFunctionTable = nullptr;

void TNumTable::Add(const std::string& name, int64_t value) {
  entries_.push_back(THashNum{name, value});
}

int64_t TNumTable::Find(const std::string& name) const {
  for (const THashNum& e : entries_)
    if (e.Name == name) return e.Value;
  return 0;
}

void TNumTable::Sort() {
  // An empty table would give the range 0 to -1, whose middle is entry 0, which does not exist.
  if (!entries_.empty()) QuickSortRange(0, Count() - 1);
}

// Names compare byte by byte as unsigned values; a prefix is the smaller name.
static bool NameLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(
             a.begin(), a.end(), b.begin(), b.end(),
             [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}

void TNumTable::QuickSortRange(int lo, int hi) {
  int i = lo, j = hi;
  // The pivot is a copy because the swaps move entries. For B, A the pivot is B; one swap gives A,
  // B and both recursions are skipped.
  const std::string pivot = entries_[(lo + hi) / 2].Name;
  do {
    while (NameLess(entries_[i].Name, pivot)) ++i;
    while (NameLess(pivot, entries_[j].Name)) --j;
    if (i <= j) {
      std::swap(entries_[i], entries_[j]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (lo < j) QuickSortRange(lo, j);
  if (i < hi) QuickSortRange(i, hi);
}
