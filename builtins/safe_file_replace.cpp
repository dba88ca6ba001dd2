// File contents replaced through a file beside it and one rename.
#include "builtins/safe_file_replace.h"

#include <windows.h>

namespace {

// The folder part of a file name ("." for a name without one).
std::string FolderOf(const std::string& file) {
  // The last backslash, slash or colon ends the folder part, so "data\x.txt" gives "data" and
  // "x.txt" alone gives ".".
  const size_t cut = file.find_last_of("\\/:");
  if (cut == std::string::npos) return ".";
  if (file[cut] == ':') return file.substr(0, cut + 1);
  // A separator at position 0 is the root itself and is kept: "\x.txt" gives "\", not an empty
  // text.
  return cut == 0 ? file.substr(0, 1) : file.substr(0, cut);
}

// Empty bytes skip the loop and count as written, which leaves an empty file.
bool WriteAllBytes(HANDLE file, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    // One call writes at most 1 GiB, so the count fits a DWORD whatever the size of bytes.
    const DWORD chunk = static_cast<DWORD>(bytes.size() - done > 0x40000000 ? 0x40000000
                                                                             : bytes.size() - done);
    // A call that succeeds but writes nothing counts as a failure, since the loop would otherwise
    // never end.
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0)
      return false;
    done += written;
  }
  return true;
}

}  // namespace

TFileReplace ReplaceFileContents(const std::string& file, const std::string& bytes) {
  char temp[MAX_PATH];
  // The 0 makes the system pick an unused name and create the file at once, so from here on each
  // failure path has to delete it. Using the target's own folder keeps the later move a plain
  // rename.
  if (!GetTempFileNameA(FolderOf(file).c_str(), "tms", 0, temp)) return TFileReplace::NotCreated;
  HANDLE out = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
  if (out == INVALID_HANDLE_VALUE) {
    DeleteFileA(temp);
    return TFileReplace::NotCreated;
  }
  // The data is flushed before the rename, so the old contents are not given up for bytes that are
  // still in the cache.
  const bool written = WriteAllBytes(out, bytes) && FlushFileBuffers(out);
  // The file was opened without sharing, so it has to be closed before it can be moved or deleted.
  CloseHandle(out);
  if (!written || !MoveFileExA(temp, file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileA(temp);
    return TFileReplace::NotWritten;
  }
  return TFileReplace::Done;
}
