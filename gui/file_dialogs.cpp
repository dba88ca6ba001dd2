// Open and save dialogs over GetOpenFileNameA / GetSaveFileNameA.
#include "gui/file_dialogs.h"

#include <commdlg.h>

#include <algorithm>

#include <vector>

namespace {

// Runs the system's open and save dialogs and brings their answer back in the same text that
// carried the request. A "|" in that text makes it a filter list; without one it is the name first
// shown. Both dialogs start in the current directory and write the chosen path into a zero-filled
// buffer of this size, which limits how long a multiple selection can be.
constexpr size_t kBufferSize = 32768;

// "a|b|c|d" becomes "a\0b\0c\0d\0\0": the platform's filter list.
std::vector<char> MakeFilterList(const std::string& text) {
  std::vector<char> list(text.begin(), text.end());
  for (char& c : list)
    if (c == '|') c = '\0';
  // The list ends with an empty string, hence two terminators: "Text|*.txt" becomes "Text",
  // "*.txt" and an empty entry.
  list.push_back('\0');
  list.push_back('\0');
  return list;
}

std::string CurrentDirectory() {
  std::vector<char> dir(kBufferSize, 0);
  GetCurrentDirectoryA(static_cast<DWORD>(dir.size()), dir.data());
  return dir.data();
}

}  // namespace

bool RunOpenFileDialog(HWND owner, std::string& text, const std::string& title, int options) {
  const bool isFilter = text.find('|') != std::string::npos;
  std::vector<char> filter = isFilter ? MakeFilterList(text) : std::vector<char>();
  std::vector<char> file(kBufferSize, 0);
  // copy writes no terminator; stopping two short leaves zeros from the filled buffer to end the
  // name.
  if (!isFilter) text.copy(file.data(), std::min(text.size(), kBufferSize - 2));
  std::string initialDir = CurrentDirectory();

  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = isFilter ? filter.data() : nullptr;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = kBufferSize - 1;
  ofn.lpstrInitialDir = initialDir.c_str();
  ofn.lpstrTitle = title.c_str();
  ofn.lpstrDefExt = "*.*";
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  if (options & 1) ofn.Flags |= OFN_ALLOWMULTISELECT;

  // Cancelling and a selection too long for the buffer both end here, with text unchanged.
  if (!GetOpenFileNameA(&ofn)) return false;
  // Several files come as directory\0name\0name\0\0: join the parts with "|".
  std::string result;
  // The folder C:\d with a.txt and b.txt gives "C:\d|a.txt|b.txt"; a single path passes through
  // unchanged. The bound keeps i + 1 inside the buffer.
  for (size_t i = 0; i < file.size() - 1; ++i) {
    if (file[i] == '\0') {
      if (file[i + 1] == '\0') break;
      result += '|';
    } else {
      result += file[i];
    }
  }
  text = result;
  return true;
}

bool RunSaveFileDialog(HWND owner, std::string& text, const std::string& title, int options) {
  std::vector<char> filter;
  // The name buffer is as long as the open dialog's, so long paths are not
  // cut.
  std::vector<char> file(kBufferSize, 0);
  if (text.find('|') != std::string::npos) {
    filter = MakeFilterList(text);
  } else {
    text.copy(file.data(), std::min(text.size(), kBufferSize - 2));
    size_t dot = text.find_last_of('.');
    size_t slash = text.find_last_of("\\/");
    // A dot counts as an extension only after the last slash: "C:\d\note.txt" gives "*.txt", while
    // "C:\a.b\note" gives "*.".
    std::string pattern = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                              ? "*" + text.substr(dot)
                              : "*.";
    filter = MakeFilterList(pattern + "|" + pattern);
  }
  std::string initialDir = CurrentDirectory();

  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.data();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = kBufferSize - 1;
  ofn.lpstrInitialDir = initialDir.c_str();
  ofn.lpstrTitle = title.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
  if (options & 1) ofn.Flags |= OFN_OVERWRITEPROMPT;

  const bool ok = GetSaveFileNameA(&ofn) != 0;
  // text takes the buffer on either outcome, so callers must go by the returned value.
  text = file.data();
  return ok;
}
