// The recursive file search of ADDFILES with "*".
#include "builtins/file_search.h"

#include <windows.h>
#include <shlwapi.h>

#include "builtins/path_queries.h"
#include "gui/string_list.h"

namespace {
bool IsDotEntry(const char* name) {
  return std::string(name) == "." || std::string(name) == "..";
}
}  // namespace

void SearchFilesRecursive(const std::string& directory, const std::string& mask) {
  WIN32_FIND_DATAA data;
  // Lists every entry instead of passing mask here, because a subdirectory whose own name does not
  // match may still hold matching files.
  HANDLE search = FindFirstFileA((directory + "*.*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    // The continue still evaluates the loop condition, so FindNextFileA moves on; without this
    // skip "." would descend into the same directory again and again.
    if (IsDotEntry(data.cFileName)) continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // The added backslash lets the callee append names directly: "src\" and "lib" give
      // "src\lib\".
      SearchFilesRecursive(directory + data.cFileName + "\\", mask);
    } else if (MatchesFileMask(data.cFileName, mask)) {
      AddListItem(FullPathName(directory + data.cFileName));
    }
  } while (FindNextFileA(search, &data));
  FindClose(search);
}

bool MatchesFileMask(const std::string& name, const std::string& mask) {
  return PathMatchSpecA(name.c_str(), mask.c_str());
}
