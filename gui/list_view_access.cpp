// List-view records sent locally or through copies in the view's process.
#include "gui/list_view_access.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/text_helpers.h"

namespace {

// Sends list-view messages whose records can hold text pointers, to views of this process or of
// another. The constructor settles which case applies, and the other methods go through
// SendRecord, which passes the record directly or places a copy with its text in the view's
// process. An unreachable view answers -1, which the methods turn into false, -1 or empty text.
// The two free functions read and write whole rows cell by cell.
constexpr size_t TextBufferChars = 32767;

// A failed query counts as not running under WOW64.
bool IsWow64(HANDLE process) {
  BOOL wow = FALSE;
  return IsWow64Process(process, &wow) && wow;
}

}  // namespace

TListViewAccess::TListViewAccess(HWND view) : view_(view) {
  DWORD processId = 0;
  GetWindowThreadProcessId(view, &processId);
  // No handle is opened for a view of this process; SendRecord takes a null process_ as the local
  // case.
  if (processId == 0 || processId == GetCurrentProcessId()) return;
  process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE |
                             PROCESS_QUERY_LIMITED_INFORMATION,
                         FALSE, processId);
  // The records contain pointers, so their layout differs between 32 and 64 bits, and a view of
  // the other kind would misread them.
  usable_ = process_ && IsWow64(process_) == IsWow64(GetCurrentProcess());
}

TListViewAccess::~TListViewAccess() {
  if (process_) CloseHandle(process_);
}

LRESULT TListViewAccess::SendRecord(UINT message, WPARAM wParam, void* record, size_t recordSize,
                                    char** textField, const std::string& text, size_t textRoom,
                                    std::string* readBack) {
  if (!usable_) return -1;
  // Without textRoom the room is the text and its zero byte: "abc" takes 4.
  const size_t room = textRoom ? textRoom : text.size() + 1;
  if (!process_) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.resize(room, '\0');
    if (textField) *textField = buffer.data();
    const LRESULT answer = SendMessageA(view_, message, wParam, reinterpret_cast<LPARAM>(record));
    if (readBack) *readBack = buffer.data();
    return answer;
  }
  // One block in the other process: the record, then the text.
  char* remote = static_cast<char*>(
      VirtualAllocEx(process_, nullptr, recordSize + room, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  if (!remote) return -1;
  // This must come before the record is copied into block, so that the copy carries an address
  // valid in the other process.
  if (textField) *textField = remote + recordSize;
  std::vector<char> block(recordSize + room, '\0');
  memcpy(block.data(), record, recordSize);
  // At most room - 1 bytes are copied, so the text stays zero-terminated.
  memcpy(block.data() + recordSize, text.data(), std::min(text.size(), room - 1));
  LRESULT answer = -1;
  if (WriteProcessMemory(process_, remote, block.data(), block.size(), nullptr)) {
    answer = SendMessageA(view_, message, wParam, reinterpret_cast<LPARAM>(remote));
    // The block is at least room bytes long and no longer needed for sending, so it receives the
    // text.
    if (readBack && ReadProcessMemory(process_, remote + recordSize, block.data(), room, nullptr)) {
      block[room - 1] = '\0';
      *readBack = block.data();
    }
  }
  // SendMessageA returns after the view has handled the message, so the remote memory can go now.
  VirtualFreeEx(process_, remote, 0, MEM_RELEASE);
  return answer;
}

int32_t TListViewAccess::InsertItem(int32_t index, const std::string& text) {
  LVITEMA item{};
  // With LVIF_IMAGE set and iImage left at 0, the row shows the first image of the view's image
  // list.
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = index;
  item.cchTextMax = static_cast<int>(text.size() + 1);
  return static_cast<int32_t>(
      SendRecord(LVM_INSERTITEMA, 0, &item, sizeof item, &item.pszText, text));
}

bool TListViewAccess::SetItemText(int32_t index, int32_t subitem, const std::string& text) {
  LVITEMA item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = index;
  item.iSubItem = subitem;
  item.cchTextMax = static_cast<int>(text.size() + 1);
  // The comparison turns both FALSE and the -1 of SendRecord into false.
  return SendRecord(LVM_SETITEMTEXTA, static_cast<WPARAM>(index), &item, sizeof item, &item.pszText,
                    text) > 0;
}

bool TListViewAccess::SetItemState(int32_t index, UINT state, UINT mask) {
  LVITEMA item{};
  item.state = state;
  item.stateMask = mask;
  return SendRecord(LVM_SETITEMSTATE, static_cast<WPARAM>(index), &item, sizeof item, nullptr, "") > 0;
}

int32_t TListViewAccess::FindItem(int32_t start, const std::string& text) {
  LVFINDINFOA find{};
  // LVFI_PARTIAL accepts items that begin with the text. The search starts behind start, so -1
  // covers all items; 0 is a valid hit and -1 means none.
  find.flags = LVFI_STRING | LVFI_PARTIAL;
  char** field = const_cast<char**>(&find.psz);
  return static_cast<int32_t>(
      SendRecord(LVM_FINDITEMA, static_cast<WPARAM>(start), &find, sizeof find, field, text));
}

std::string TListViewAccess::ItemText(int32_t index, int32_t subitem) {
  LVITEMA item{};
  item.iSubItem = subitem;
  // One less than the room passed below, so the buffer's last byte stays zero. If the send fails,
  // text stays empty.
  item.cchTextMax = static_cast<int>(TextBufferChars);
  std::string text;
  SendRecord(LVM_GETITEMTEXTA, static_cast<WPARAM>(index), &item, sizeof item, &item.pszText, "",
             TextBufferChars + 1, &text);
  return text;
}

bool TListViewAccess::HasColumn(int32_t column) {
  LVCOLUMNA record{};
  // Asking for the width needs no text buffer, which makes this a cheap test of whether the column
  // exists.
  record.mask = LVCF_WIDTH;
  return SendRecord(LVM_GETCOLUMNA, static_cast<WPARAM>(column), &record, sizeof record, nullptr, "") > 0;
}

std::string ListViewRowText(TListViewAccess& view, int32_t item, const std::string& separator) {
  std::string row;
  // Columns are read until the first missing one, so the cells "a" and "b" give "a;b" with ";",
  // and a view without columns gives an empty row.
  for (int32_t c = 0; view.HasColumn(c); ++c) {
    if (c > 0) row += separator;
    row += view.ItemText(item, c);
  }
  return row;
}

void WriteListViewFields(TListViewAccess& view, int32_t item, const std::string& row,
                         const std::string& separator) {
  // An empty row leaves the item's cells as they are.
  if (row.empty()) return;
  // Without a separator the whole row is one field. Fields count from 1 and subitems from 0, so
  // "a;b" puts field 2 into subitem 1.
  const int fields = separator.empty() ? 1 : CountSubstr(row, separator) + 1;
  for (int k = 1; k <= fields; ++k) view.SetItemText(item, k - 1, GetField(row, separator, k));
}
