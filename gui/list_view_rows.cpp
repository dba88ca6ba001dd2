// Filling list views with columns and rows given as texts.
#include "gui/list_view_rows.h"

#include <windows.h>
#include <commctrl.h>

#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/text_helpers.h"

namespace {

HWND AsWindow(int64_t handle) {
  return reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(handle)));
}

// The number in a definition field; error 200 and false when it is none.
bool DefinitionNumber(const std::string& field, int& value) {
  const std::string t = Trim(field);
  char* end = nullptr;
  const long v = strtol(t.c_str(), &end, 10);
  if (t.empty() || *end != '\0') {
    RaiseError(Err::BadFunctionValue, "");
    return false;
  }
  value = static_cast<int>(v);
  return true;
}

}  // namespace

void SetListViewColumns(int64_t listView, const std::string& definition) {
  HWND view = AsWindow(listView);
  SendMessageA(view, LVM_DELETEALLITEMS, 0, 0);
  while (SendMessageA(view, LVM_DELETECOLUMN, 0, 0)) {
  }
  if (definition.empty()) return;
  std::string title = " ";
  int format = 0, width = 100;
  int columnIndex = 0;
  // The first group always makes a column (an empty first title keeps the
  // blank); after it an empty title ends the list.
  int i = 1;
  do {
    const std::string t = GetField(definition, ";", i);
    if (!t.empty()) title = t;
    const std::string f = GetField(definition, ";", i + 1);
    const std::string w = GetField(definition, ";", i + 2);
    int v = 0;
    if (!f.empty() && DefinitionNumber(f, v)) format = v;
    if (!w.empty() && DefinitionNumber(w, v)) width = v;
    LVCOLUMNA column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = format;
    column.cx = width;
    column.pszText = title.data();
    column.iSubItem = columnIndex;
    SendMessageA(view, LVM_INSERTCOLUMNA, 0x7FFFFFFF, reinterpret_cast<LPARAM>(&column));
    i += 3;
    ++columnIndex;
  } while (!GetField(definition, ";", i).empty());
}

int32_t AddListViewRow(int64_t listView, const std::string& row, const std::string& separator) {
  HWND view = AsWindow(listView);
  const int32_t count = static_cast<int32_t>(SendMessageA(view, LVM_GETITEMCOUNT, 0, 0));
  std::string first = GetField(row, separator, 1);
  LVITEMA item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = count;
  item.pszText = first.data();
  item.cchTextMax = static_cast<int>(first.size() + 1);
  const int32_t index =
      static_cast<int32_t>(SendMessageA(view, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  if (index < 0 || row.empty()) return index;
  // The fields up to the last separator are the columns.
  int fields = 0;
  for (size_t p = row.find(separator); p != std::string::npos && !separator.empty();
       p = row.find(separator, p + separator.size()))
    ++fields;
  if (fields == 0) fields = 1;
  for (int k = 1; k <= fields; ++k) {
    std::string text = GetField(row, separator, k);
    LVITEMA sub{};
    sub.iSubItem = k - 1;
    sub.pszText = text.data();
    SendMessageA(view, LVM_SETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&sub));
  }
  return index;
}
