// The runtime's marker: a PE executable with the resource RCDATA "TOLMRT32"
// holding the runtime's title. The file is only mapped as data, never run.
#include "compiler/runtime_check.h"

#include <windows.h>

#include <cstring>

const char RuntimeMarkerText[] = "Tolvane Runtime 0.9-32";

namespace {

// The headers say: an executable image, not a DLL.
bool IsPeExecutable(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  unsigned char head[4096] = {};
  DWORD got = 0;
  const bool read = ReadFile(file, head, sizeof head, &got, nullptr);
  CloseHandle(file);
  if (!read || got < sizeof(IMAGE_DOS_HEADER)) return false;
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, head, sizeof dos);
  if (dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew < 0) return false;
  const size_t at = static_cast<size_t>(dos.e_lfanew);
  if (at + 4 + sizeof(IMAGE_FILE_HEADER) > got) return false;
  DWORD signature = 0;
  std::memcpy(&signature, head + at, 4);
  IMAGE_FILE_HEADER header;
  std::memcpy(&header, head + at + 4, sizeof header);
  return signature == IMAGE_NT_SIGNATURE && (header.Characteristics & IMAGE_FILE_EXECUTABLE_IMAGE) &&
         !(header.Characteristics & IMAGE_FILE_DLL);
}

}  // namespace

bool IsRuntimeExecutable(const std::string& fileName) {
  char full[MAX_PATH * 4];
  const DWORD n = GetFullPathNameA(fileName.c_str(), sizeof full, full, nullptr);
  if (n == 0 || n >= sizeof full || !IsPeExecutable(full)) return false;
  // A full path, so that the system's library search plays no part.
  HMODULE module = LoadLibraryExA(full, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) return false;
  bool marked = false;
  if (HRSRC found = FindResourceA(module, "TOLMRT32", MAKEINTRESOURCEA(10))) {
    const DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    const size_t length = std::strlen(RuntimeMarkerText);
    marked = data != nullptr && size >= length && std::memcmp(data, RuntimeMarkerText, length) == 0;
  }
  FreeLibrary(module);
  return marked;
}
