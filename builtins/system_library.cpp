// System DLLs are loaded by full system-directory path: a DLL of the same name
// planted beside the program or in the current directory must never be used.
#include "builtins/system_library.h"

#include <string>

HMODULE LoadSystemLibrary(const char* fileName) {
  char dir[MAX_PATH];
  UINT n = GetSystemDirectoryA(dir, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return nullptr;
  std::string path(dir, n);
  if (path.back() != '\\') path += '\\';
  path += fileName;
  return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
