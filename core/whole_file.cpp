// Reads a whole file with one size query and reads until every byte is in.
#include "core/whole_file.h"

#include <windows.h>

namespace {

template <typename Bytes>
TWholeFileRead ReadInto(const std::string& name, Bytes& bytes) {
  bytes.clear();
  const DWORD attributes = GetFileAttributesA(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return TWholeFileRead::OpenFailed;
  HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return TWholeFileRead::OpenFailed;
  LARGE_INTEGER size{};
  // The largest size accepted is 2147483646 bytes, so the casts to size_t and DWORD below lose
  // nothing.
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart >= 0 && size.QuadPart < 0x7FFFFFFF;
  if (ok) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    // ReadFile may deliver less than asked: if 4096 of 10000 bytes arrive, the next pass asks for
    // 5904 at offset 4096. An empty file skips the loop and counts as Ok.
    while (ok && done < bytes.size()) {
      DWORD got = 0;
      // A successful read of 0 bytes means the file ended before the size queried above; counting
      // it as failure keeps the loop from running forever.
      ok = ReadFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got,
                    nullptr) &&
           got > 0;
      done += got;
    }
  }
  CloseHandle(file);
  if (!ok) {
    // Drops the partly filled buffer, so a caller never sees its zero-filled tail as file content.
    bytes.clear();
    return TWholeFileRead::ReadFailed;
  }
  return TWholeFileRead::Ok;
}

}  // namespace

TWholeFileRead ReadWholeFile(const std::string& name, std::vector<uint8_t>& bytes) {
  return ReadInto(name, bytes);
}

TWholeFileRead ReadWholeFile(const std::string& name, std::string& bytes) {
  return ReadInto(name, bytes);
}
