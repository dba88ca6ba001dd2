// The internal string list and its sort.
#include "gui/string_list.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "core/text_helpers.h"

// Keeps one process-wide vector of texts with ListTop as its cached last index, and offers checked
// editing, prefix search and sorting on it. The functions here that change the number of entries
// call SyncTop afterwards, because the range and capacity checks read ListTop and not the vector's
// size. Sorting notes its arguments in the ListSort globals and leaves each comparison, of whole
// entries or of fields cut out by GetField, to CompareListItems, which picks the comparer by mode.
std::vector<std::string> ListItems;
int32_t ListTop = -1;
std::string ListSortSeparator;
int32_t ListSortField = 0, ListSortMode = 0;

namespace {

// Keeps ListTop equal to the last index after every change.
void SyncTop() { ListTop = static_cast<int32_t>(ListItems.size()) - 1; }

// With an empty list ListTop is -1, so no index passes.
bool InRange(int32_t index) { return index >= 0 && index <= ListTop; }

// Reducing a comparison to -1, 0 or 1 lets the descending modes negate it without overflow.
int Sign(int v) { return (v > 0) - (v < 0); }

int CompareBytes(const std::string& a, const std::string& b) { return Sign(a.compare(b)); }

int CompareFoldedAscii(const std::string& a, const std::string& b) {
  return Sign(UpperCaseAscii(a).compare(UpperCaseAscii(b)));
}

int CompareLocale(const std::string& a, const std::string& b, DWORD flags) {
  const int r = CompareStringA(LOCALE_USER_DEFAULT, flags, a.data(), static_cast<int>(a.size()),
                               b.data(), static_cast<int>(b.size()));
  // CompareStringA answers 1, 2 or 3, which becomes -1, 0 or 1; its failure value 0 counts as
  // equal.
  return r == 0 ? 0 : r - CSTR_EQUAL;
}

// Length of the longest prefix of text that reads as a decimal floating-point
// number (leading blanks, sign, digits, point, exponent); 0 when none does.
size_t NumberPrefixLength(const std::string& text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  const size_t digitsStart = i;
  while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
  bool digits = i > digitsStart;
  if (i < n && text[i] == '.') {
    const size_t fracStart = ++i;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
    // Digits on one side of the point are enough: "5." and ".5" are numbers, "." is not.
    digits = digits || i > fracStart;
  }
  if (!digits) return 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    const size_t expStart = j;
    while (j < n && text[j] >= '0' && text[j] <= '9') ++j;
    // The exponent counts only when it has a digit: "12.5e+x" gives length 4, while "12.5e+3"
    // gives 7.
    if (j > expStart) i = j;
  }
  return i;
}

double PrefixValue(const std::string& text, size_t length) {
  // Cutting the text first keeps strtod from accepting more than the scan did, such as
  // hexadecimal: "0x1A" has prefix length 1 and yields 0.
  return length == 0 ? 0.0 : std::strtod(text.substr(0, length).c_str(), nullptr);
}

// Mode 5 reads the number before the first bad character; mode -5 reads the
// whole text or nothing.
double NumericValue(const std::string& text, bool wholeOnly) {
  const size_t length = NumberPrefixLength(text);
  // "12abc" is therefore 12 in mode 5 but 0 in mode -5, so the two orders are not exact mirrors
  // for such texts.
  if (wholeOnly && length != text.size()) return 0.0;
  return PrefixValue(text, length);
}

int CompareNumbers(double a, double b) { return (a > b) - (a < b); }

}  // namespace

int CompareListItems(const std::string& a, const std::string& b, int32_t mode) {
  switch (mode) {
    case 2: return CompareFoldedAscii(a, b);
    case 3: return CompareLocale(a, b, 0);
    case 4: return CompareLocale(a, b, NORM_IGNORECASE);
    case 5: return CompareNumbers(NumericValue(a, false), NumericValue(b, false));
    case -1: return -CompareBytes(a, b);
    case -2: return -CompareFoldedAscii(a, b);
    case -3: return -CompareLocale(a, b, 0);
    case -4: return -CompareLocale(a, b, NORM_IGNORECASE);
    case -5: return -CompareNumbers(NumericValue(a, true), NumericValue(b, true));
    // Takes mode 1 and every mode not listed above, 0 included.
    default: return CompareBytes(a, b);
  }
}

bool AddListItem(const std::string& text) {
  if (ListTop + 1 >= ListCapacity) return false;
  ListItems.push_back(text);
  SyncTop();
  return true;
}

bool InsertListItem(int32_t index, const std::string& text) {
  if (!InRange(index) || ListTop + 1 >= ListCapacity) return false;
  ListItems.insert(ListItems.begin() + index, text);
  SyncTop();
  return true;
}

bool DeleteListItem(int32_t index) {
  if (!InRange(index)) return false;
  ListItems.erase(ListItems.begin() + index);
  SyncTop();
  return true;
}

bool ReplaceListItem(int32_t index, const std::string& text) {
  if (!InRange(index)) return false;
  ListItems[index] = text;
  return true;
}

std::string GetListItem(int32_t index) { return InRange(index) ? ListItems[index] : std::string(); }

int32_t FindListItem(int32_t start, const std::string& text) {
  // A start of -1 or less begins at the first entry; passing the last hit back in continues the
  // search behind it.
  for (int32_t i = std::max(start + 1, 0); i <= ListTop; ++i) {
    // An entry shorter than text compares unequal, and an empty text matches the first entry
    // looked at.
    if (ListItems[i].compare(0, text.size(), text) == 0) return i;
  }
  return -1;
}

void ClearListItems() {
  // Swapping with a temporary also gives back the vector's memory, which clear() would keep.
  std::vector<std::string>().swap(ListItems);
  SyncTop();
}

// A stable sort orders exactly as repeated neighbour exchanges would: entries
// move only past entries that compare greater.
void SortListItems(const std::string& separator, int32_t field, int32_t mode) {
  ListSortSeparator = separator;
  ListSortField = field;
  ListSortMode = mode;
  if (separator.empty()) {
    std::stable_sort(ListItems.begin(), ListItems.end(),
                     [mode](const std::string& a, const std::string& b) {
                       return CompareListItems(a, b, mode) < 0;
                     });
  } else {
    std::stable_sort(ListItems.begin(), ListItems.end(),
                     [&](const std::string& a, const std::string& b) {
                       return CompareListItems(GetField(a, separator, field),
                                               GetField(b, separator, field), mode) < 0;
                     });
  }
}
