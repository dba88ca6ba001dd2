// Paths that the system writes into a caller's buffer: the current directory
// (of the process or of one drive), the full and the short form of a path.
// The buffer grows until the text fits, so no path is ever cut.
#pragma once
#include <windows.h>

#include <string>

// Calls fill(buffer, capacity), a Win32 function of the usual form: the
// length of the text when it fits, else the capacity it needs, 0 on failure.
// Returns the text, or the empty text on failure.
template <class Fill>
std::string TextFromGrowingBuffer(Fill fill) {
  std::string buffer(MAX_PATH + 1, '\0');
  // A text that grows between two calls only needs another round.
  for (int round = 0; round < 8; ++round) {
    const DWORD length = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::string();
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.assign(size_t(length) + 1, '\0');
  }
  return std::string();
}

std::string CurrentDirectory();
// The current directory of the drive that the first character of drive
// names (a letter, either case); of the current drive when drive is empty or
// does not begin with a letter.
std::string CurrentDirectoryOfDrive(const std::string& drive);
// The absolute form of path; path itself when the system cannot make one.
std::string FullPathName(const std::string& path);
// The short (8.3) form of an existing path; the empty text when the path
// does not exist.
std::string ShortPathName(const std::string& path);
