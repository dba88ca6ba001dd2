// The internal string list: the one list of texts that the list dialogs, the
// MOVE functions, the enumerations and the item functions of controls (as the
// control with handle 0) fill and read. Indexes are 0-based; operations report
// success as a flag and raise no errors.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Capacity of the list: 262,144 entries (indexes 0 to 262,143).
constexpr int32_t ListCapacity = 262144;

extern std::vector<std::string> ListItems;
// Index of the last entry; -1 when the list is empty (%GETCOUNT reads it).
extern int32_t ListTop;
// Arguments of the last sort.
extern std::string ListSortSeparator;
extern int32_t ListSortField, ListSortMode;

// Appends; false when the list already holds ListCapacity entries.
bool AddListItem(const std::string& text);
// Stores the text before the entry at index; false when index is outside
// 0..ListTop or the list is full (inserting at the end is AddListItem's job).
bool InsertListItem(int32_t index, const std::string& text);
bool DeleteListItem(int32_t index);
bool ReplaceListItem(int32_t index, const std::string& text);
// The entry, or the empty text when index is out of range.
std::string GetListItem(int32_t index);
// First index after start whose entry begins with text (exact bytes); -1 when
// none.
int32_t FindListItem(int32_t start, const std::string& text);
// Frees every entry and sets ListTop to -1.
void ClearListItems();
// Sorts by whole entries (empty separator) or by field `field` of each entry
// cut at separator; equal entries keep their order.
void SortListItems(const std::string& separator, int32_t field, int32_t mode);
// Negative, 0 or positive by the compare mode (1 bytes, 2 ASCII case folded,
// 3 and 4 locale-aware, 5 numeric; the negated modes sort descending).
int CompareListItems(const std::string& a, const std::string& b, int32_t mode);
