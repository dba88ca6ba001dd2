// Statements that fill or empty the internal string list: ADDFILES (file
// names), ADDWINDOWS (titles of top-level windows) and CLEARLIST.
#include <windows.h>

#include <cctype>
#include <string>
#include <vector>

#include "builtins/file_search.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "gui/string_list.h"

namespace {

// The wait applies to each window separately, so twenty windows that do not answer can hold
// StmtAddWindows up for about a second.
constexpr UINT TitleTimeoutMs = 50;
constexpr int TitleBufferSize = 32767;

void AddOrReport(const std::string& text) {
  if (!AddListItem(text)) RaiseError(Err::TooManyElements, "");
}

// Directory part (up to and including the last delimiter) and file part.
void SplitPath(const std::string& path, std::string& directory, std::string& name) {
  // "C:\data\*.txt" splits into "C:\data\" and "*.txt", and "C:*.txt" into "C:" and "*.txt".
  // Without a delimiter the directory is empty and the whole path is the name.
  const size_t last = path.find_last_of("\\/:");
  directory = last == std::string::npos ? std::string() : path.substr(0, last + 1);
  name = last == std::string::npos ? path : path.substr(last + 1);
}

// The window class of a handle, upper-cased, starts with kind.
bool IsWindowOfClass(HWND window, const std::string& kind) {
  if (!IsWindow(window)) return false;
  // Zero-filled, so a failed GetClassNameA leaves an empty name, which matches no non-empty kind.
  // Only the window's name is upper-cased, so kind must be passed in capitals.
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return UpperCaseAscii(name).compare(0, kind.size(), kind) == 0;
}

// Ignores case for a to z only; other bytes must be equal. An empty prefix fits every title.
bool TitleStartsWith(const std::string& title, const std::string& prefix) {
  if (title.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char a = title[i], b = prefix[i];
    if (a >= 'a' && a <= 'z') a = char(a - 32);
    if (b >= 'a' && b <= 'z') b = char(b - 32);
    if (a != b) return false;
  }
  return true;
}

}  // namespace

void StmtAddFiles(TInterpretState& state) {
  StatementHandled = true;
  // The star is looked for in the raw argument text and must be taken off before EvalParam reads
  // the rest as an expression.
  const bool recursive = !StatementArgs.empty() && StatementArgs[0] == '*';
  if (recursive) StatementArgs.erase(0, 1);
  EvalParam(state.Params, TermRest, EvalMode::Any);
  std::string directory, mask;
  SplitPath(EvalResult.Text, directory, mask);
  if (recursive) {
    SearchFilesRecursive(directory, mask);
    return;
  }
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(EvalResult.Text.c_str(), &data);
  // When nothing is found, the list stays as it is, no error is raised and there is no search
  // handle to close.
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    // Windows also matches short 8.3 names, so a search for "*.htm" can return "page.html"; hence
    // the second test. The continue still runs FindNextFileA in the loop condition.
    if (!MatchesFileMask(data.cFileName, mask)) continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      AddOrReport(std::string("[") + data.cFileName + "]");
    } else {
      AddOrReport(data.cFileName);
    }
  } while (FindNextFileA(search, &data));
  FindClose(search);
}

// A window that does not answer WM_GETTEXT within the time-out counts as one
// without a title and is not added.
void StmtAddWindows(TInterpretState& state) {
  StatementHandled = true;
  EvalParam(state.Params, TermRest, EvalMode::Any);
  const std::string prefix = EvalResult.Text;
  std::vector<char> buffer(TitleBufferSize + 1);
  for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window;
       window = GetWindow(window, GW_HWNDNEXT)) {
    DWORD_PTR length = 0;
    buffer[0] = '\0';
    if (!SendMessageTimeoutA(window, WM_GETTEXT, TitleBufferSize,
                             reinterpret_cast<LPARAM>(buffer.data()), SMTO_NORMAL, TitleTimeoutMs,
                             &length))
      continue;
    // The length is the answer of the other window's procedure, so it is capped to keep the read
    // inside the buffer.
    const std::string title(buffer.data(), std::min<size_t>(length, TitleBufferSize));
    if (!title.empty() && TitleStartsWith(title, prefix)) AddOrReport(title);
  }
}

void StmtClearList(TInterpretState& state) {
  StatementHandled = true;
  if (StatementArgs.empty() || StatementArgs == " ") {
    ClearListItems();
    return;
  }
  EvalParam(state.Params, TermRest, EvalMode::Any);
  const int64_t value = EvalResult.Int64Value;
  HWND handle = reinterpret_cast<HWND>(static_cast<intptr_t>(value));
  if (IsWindowOfClass(handle, "LISTBOX")) {
    SendMessageA(handle, LB_RESETCONTENT, 0, 0);
  } else if (IsWindowOfClass(handle, "COMBOBOX")) {
    SendMessageA(handle, CB_RESETCONTENT, 0, 0);
  } else if (IsWindowOfClass(handle, "SYSLISTVIEW32")) {
    // A control of some other class falls through all three tests and is left untouched.
    SendMessageA(handle, 0x1009 /* LVM_DELETEALLITEMS */, 0, 0);
  } else if (value == 0) {
    // Zero is no window, so an argument that evaluates to 0 ends here and empties the internal
    // list, as a missing argument does.
    ClearListItems();
  }
}
