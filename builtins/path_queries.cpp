// Current directories, full and short path names.
#include "builtins/path_queries.h"

#include <cctype>

std::string CurrentDirectory() {
  return TextFromGrowingBuffer(
      [](char* buffer, DWORD size) { return GetCurrentDirectoryA(size, buffer); });
}

// The system keeps a current directory per drive; the full path of "X:."
// is that directory (the letter upper-cased, as the system writes drives).
std::string CurrentDirectoryOfDrive(const std::string& drive) {
  if (drive.empty() || !std::isalpha(static_cast<unsigned char>(drive[0])))
    return CurrentDirectory();
  const std::string here =
      std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0])))) + ":.";
  return TextFromGrowingBuffer([&here](char* buffer, DWORD size) {
    return GetFullPathNameA(here.c_str(), size, buffer, nullptr);
  });
}

std::string FullPathName(const std::string& path) {
  const std::string full = TextFromGrowingBuffer([&path](char* buffer, DWORD size) {
    return GetFullPathNameA(path.c_str(), size, buffer, nullptr);
  });
  return full.empty() ? path : full;
}

std::string ShortPathName(const std::string& path) {
  return TextFromGrowingBuffer([&path](char* buffer, DWORD size) {
    return GetShortPathNameA(path.c_str(), buffer, size);
  });
}
