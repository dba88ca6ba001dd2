// SETTEXT: sets a text the way the window's class takes it: a date or time
// picker's value, a tree item's, tab's or list cell's text, a tooltip's text
// and title, a status bar part, or the window text. Item records for a
// window of another process are copied into that process first.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "builtins/date_layer.h"
#include "builtins/process_helpers.h"
#include "builtins/system_helpers.h"
#include "core/codes/handlers.h"
#include "core/evaluator.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "exec/draw_helpers.h"
#include "gui/handle_helpers.h"

namespace {

// Carries out SETTEXT by testing the window's class and reading the parameters that class needs,
// in the order they are written. Tree, tab and list items go through SendItemRecord, which decides
// whether the record must exist in the other process; date and time pickers have their text split
// into numbers first. A window of no listed class takes either one text, set as the window text,
// or a part number and a text, sent as a status bar part. Text pointers stay valid because
// SendMessageA returns only after the window has handled the message.
constexpr UINT StatusBarSetText = WM_USER + 1;  // SB_SETTEXTA
constexpr UINT ListViewTextMask = 11;
constexpr UINT TooltipFlags = TTF_IDISHWND | TTF_SUBCLASS;

// Accepts digits with an optional sign in front, blanks around them trimmed; "12a", "1-2" and an
// empty text fail before any conversion is tried.
bool WholeNumber(const std::string& text, int32_t& out) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  for (size_t i = 0; i < t.size(); ++i)
    if (!(t[i] >= '0' && t[i] <= '9') && !(i == 0 && (t[i] == '-' || t[i] == '+'))) return false;
  return ReadInt32Text(t, out);
}

// The first character of the order string is the separator and the letters after it name the
// fields. With ".dMy", the text "24.12.2023" gives day 24, month 12 and year 2023. Fields beyond
// the order are ignored.
void SetDateText(HWND picker, const std::string& text) {
  const std::string order = GetIntlDateOrder();
  int32_t day = 0, month = 0, year = 0;
  if (!order.empty()) {
    const std::vector<std::string> fields = Split(text, order[0]);
    bool ok = true;
    for (size_t i = 1; i < order.size() && i - 1 < fields.size(); ++i) {
      int32_t value;
      if (!WholeNumber(fields[i - 1], value)) { ok = false; break; }
      if (order[i] == 'd') day = value;
      else if (order[i] == 'M') month = value;
      else if (order[i] == 'y') year = value;
    }
    // One unreadable field discards those already read, so the picker never gets half a date.
    if (!ok) day = month = year = 0;
  }
  // Day 0 means no usable date: the picker keeps its value but is still shown.
  if (day != 0) SetPickerDate(picker, year, month, day);
  ShowWindow(picker, SW_SHOWNORMAL);
}

void SetTimeText(HWND picker, const std::string& text) {
  const std::vector<std::string> fields = Split(text, ':');
  int32_t parts[3] = {0, 0, 0};
  // Unlike a date, a bad or missing field just counts as 0: "7:xx" sets 7, 0, 0.
  for (size_t i = 0; i < 3 && i < fields.size(); ++i)
    if (!WholeNumber(fields[i], parts[i])) parts[i] = 0;
  SetPickerTime(picker, parts[0], parts[1], parts[2]);
  ShowWindow(picker, SW_SHOWNORMAL);
}

// Sends a message whose lParam is an item record pointing at a text; for a
// window of another process both are copied there and freed afterwards.
template <typename Record, typename TextField>
LRESULT SendItemRecord(HWND window, UINT message, WPARAM wParam, Record record, TextField field,
                       const std::string& text) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  // In the same process the addresses are valid as they are. The record is this function's own
  // copy, so setting its text field leaves the caller's untouched.
  if (processId == GetCurrentProcessId()) {
    record.*field = const_cast<char*>(text.c_str());
    return SendMessageA(window, message, wParam, reinterpret_cast<LPARAM>(&record));
  }
  HANDLE process = OpenProcess(PROCESS_VM_WRITE | PROCESS_VM_READ | PROCESS_VM_OPERATION, FALSE, processId);
  if (!process) return 0;
  // The extra byte carries the terminating zero, which the window needs to find the end of the
  // text.
  void* remoteText = CopyToRemoteProcess(process, text.c_str(), text.size() + 1);
  // The record must hold the text's address in the other process before it is copied there itself,
  // so the text goes first.
  record.*field = static_cast<char*>(remoteText);
  void* remoteRecord = CopyToRemoteProcess(process, &record, sizeof(record));
  const LRESULT result = SendMessageA(window, message, wParam, reinterpret_cast<LPARAM>(remoteRecord));
  // Both copies may be freed only now, after the window has finished reading them.
  FreeRemoteCopy(process, remoteRecord);
  FreeRemoteCopy(process, remoteText);
  CloseHandle(process);
  return result;
}

HWND WindowOf(int64_t value) { return reinterpret_cast<HWND>(static_cast<intptr_t>(value)); }

}  // namespace

void StmtSetText(TInterpretState& state) {
  StatementHandled = true;
  const int64_t handle = ReadHandleParam(state, ',');
  HWND window = WindowOf(handle);
  if (IsHandleKind(handle, "SYSDATETIMEPICK32")) {
    const std::string text = ReadTextParam(state, TermRest);
    if ((GetWindowLongA(window, GWL_STYLE) & 0x0F) == 0) SetDateText(window, text);
    else SetTimeText(window, text);
  } else if (IsHandleKind(handle, "SYSTREEVIEW32")) {
    const int64_t item = ReadHandleParam(state, ',');
    const std::string text = ReadTextParam(state, TermRest);
    TVITEMA record = {};
    record.mask = TVIF_TEXT;
    record.hItem = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(item));
    record.cchTextMax = static_cast<int>(text.size() + 1);
    SendItemRecord(window, TVM_SETITEMA, 0, record, &TVITEMA::pszText, text);
  } else if (IsHandleKind(handle, "SYSTABCONTROL32")) {
    const int32_t index = ReadIntParam(state, ',');
    const std::string text = ReadTextParam(state, TermRest);
    TCITEMA record = {};
    record.mask = TCIF_TEXT;
    record.cchTextMax = static_cast<int>(text.size());
    SendItemRecord(window, TCM_SETITEMA, static_cast<WPARAM>(index), record, &TCITEMA::pszText, text);
  } else if (IsHandleKind(handle, "SYSLISTVIEW32")) {
    const int32_t item = ReadIntParam(state, ',');
    const int32_t subItem = ReadIntParam(state, ',');
    const std::string text = ReadTextParam(state, TermRest);
    LVITEMA record = {};
    record.mask = ListViewTextMask;
    record.iSubItem = subItem;
    record.cchTextMax = static_cast<int>(text.size());
    SendItemRecord(window, LVM_SETITEMTEXTA, static_cast<WPARAM>(item), record, &LVITEMA::pszText, text);
  } else if (IsHandleKind(handle, "TOOLTIPS_CLASS32")) {
    const int64_t owner = ReadHandleParam(state, ',');
    const int32_t id = ReadIntParam(state, ',');
    // Asked before the text is read, because it decides whether the text ends at a comma or takes
    // the rest of the statement.
    const bool titled = MoreParams();
    const std::string text = ReadTextParam(state, titled ? ',' : TermRest);
    int32_t icon = 0;
    std::string title;
    if (titled) {
      icon = ReadIntParam(state, ',');
      title = ReadTextParam(state, TermRest);
    }
    TTTOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.uFlags = TooltipFlags;
    tool.hwnd = WindowOf(owner);
    // Going through uint32_t keeps a negative id from being sign-extended in a 64-bit build: -1
    // becomes 0xFFFFFFFF.
    tool.uId = static_cast<UINT_PTR>(static_cast<uint32_t>(id));
    tool.lpszText = const_cast<char*>(text.c_str());
    SendMessageA(window, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
    // Sent without a title too, then with icon 0 and an empty string.
    SendMessageA(window, TTM_SETTITLEA, static_cast<WPARAM>(icon), reinterpret_cast<LPARAM>(title.c_str()));
  } else {
    if (!MoreParams()) {
      const std::string text = ReadTextParam(state, TermRest);
      // Windows itself carries the text of WM_SETTEXT across processes, so no copy is needed here.
      SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
      return;
    }
    const int32_t part = ReadIntParam(state, ',');
    const std::string text = ReadTextParam(state, TermRest);
    // Messages from WM_USER up get no such help: their lParam arrives as a bare address, so
    // another process needs its own copy of the text.
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == GetCurrentProcessId()) {
      SendMessageA(window, StatusBarSetText, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text.c_str()));
      return;
    }
    HANDLE process = OpenProcess(PROCESS_VM_WRITE | PROCESS_VM_READ | PROCESS_VM_OPERATION, FALSE, processId);
    if (!process) return;
    void* remote = CopyToRemoteProcess(process, text.c_str(), text.size() + 1);
    SendMessageA(window, StatusBarSetText, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(remote));
    FreeRemoteCopy(process, remote);
    CloseHandle(process);
  }
}
