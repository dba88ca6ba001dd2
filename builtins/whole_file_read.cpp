// Whole-file reads for the resource writers.
#include "builtins/whole_file_read.h"

#include <windows.h>

// Loads a file into one string, with the size asked first and the buffer filled by repeated reads;
// after either failure the string is empty.
TWholeFileRead ReadWholeFile(const std::string& name, std::string& bytes) {
  bytes.clear();
  HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return TWholeFileRead::OpenFailed;
  LARGE_INTEGER size{};
  // The limit lets every remaining length fit the DWORD that ReadFile takes.
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart >= 0 && size.QuadPart <= 0x7FFFFFFF;
  if (ok) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    while (ok && done < bytes.size()) {
      DWORD got = 0;
      // A successful read of 0 bytes means the file ended before its reported size; counting it as
      // failure also stops the loop from spinning.
      ok = ReadFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got,
                    nullptr) &&
           got > 0;
      done += got;
    }
  }
  CloseHandle(file);
  if (!ok) {
    bytes.clear();
    return TWholeFileRead::ReadFailed;
  }
  return TWholeFileRead::Ok;
}
