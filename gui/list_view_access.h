// Sending item records to a list view that may belong to another process:
// there the records and texts are copied into that process's memory and the
// messages carry the copies' addresses. Only a process of our own bitness
// is reached this way (the records' layout differs between 32 and 64 bits);
// with any other the operations report failure.
#pragma once
#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <string>

// The records have the Windows layout of this build.
static_assert(sizeof(void*) == 8 || sizeof(LVITEMA) == 52, "LVITEMA");
static_assert(sizeof(void*) == 8 || sizeof(LVFINDINFOA) == 24, "LVFINDINFOA");

class TListViewAccess {
 public:
  explicit TListViewAccess(HWND view);
  ~TListViewAccess();
  TListViewAccess(const TListViewAccess&) = delete;
  TListViewAccess& operator=(const TListViewAccess&) = delete;

  HWND View() const { return view_; }
  // False for a list view of another process that cannot be reached.
  bool Usable() const { return usable_; }

  // LVM_INSERTITEMA (index, subitem 0) with the text: the new index or -1.
  int32_t InsertItem(int32_t index, const std::string& text);
  // LVM_SETITEMTEXTA for item, subitem.
  bool SetItemText(int32_t item, int32_t subitem, const std::string& text);
  // LVM_SETITEMSTATE with state and mask.
  bool SetItemState(int32_t item, UINT state, UINT mask);
  // LVM_FINDITEMA after start with a partial match of the text; -1 when none.
  int32_t FindItem(int32_t start, const std::string& text);
  // LVM_GETITEMTEXTA into a buffer of 32,767 characters.
  std::string ItemText(int32_t item, int32_t subitem);
  // Whether the list view has a column c (LVM_GETCOLUMNA answers).
  bool HasColumn(int32_t column);

 private:
  // The record (and the text right behind it) as the view's process sees
  // it; the answer of the message.
  LRESULT SendRecord(UINT message, WPARAM wParam, void* record, size_t recordSize, char** textField,
                     const std::string& text, size_t textRoom = 0, std::string* readBack = nullptr);

  HWND view_;
  HANDLE process_ = nullptr;  // set only for another process
  bool usable_ = true;
};

// The row text of an item: the texts of its columns joined by separator; the
// empty text for a list view without columns.
std::string ListViewRowText(TListViewAccess& view, int32_t item, const std::string& separator);

// Writes field k of the row (1-based, cut at separator) as subitem k - 1 of
// the item, for every field; nothing for an empty row.
void WriteListViewFields(TListViewAccess& view, int32_t item, const std::string& row,
                         const std::string& separator);
