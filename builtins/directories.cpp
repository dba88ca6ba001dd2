// Directory and file tests and recursive directory creation.
#include "builtins/directories.h"

#include <windows.h>

bool IsDirectory(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateDirectoryPath(const std::string& path) {
  std::string dir = path;
  if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  // Only a drive (C:) or an empty path needs no call: a one- or two-letter
  // directory name such as A in A\B\C must be created like any other.
  if (dir.empty() || (dir.size() == 2 && dir[1] == ':') || IsDirectory(dir)) return true;
  const size_t last = dir.find_last_of("\\/:");
  const std::string parent = last == std::string::npos ? std::string() : dir.substr(0, last + 1);
  if (parent == dir) return true;
  return CreateDirectoryPath(parent) && CreateDirectoryA(dir.c_str(), nullptr);
}
