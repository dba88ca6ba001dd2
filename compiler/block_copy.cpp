// The linker's block copy.
#include "compiler/block_copy.h"

#include <vector>

// Moves data through one reused buffer until the reader reports 0 bytes, with the reader and
// writer passed in so that the loop itself is independent of file handles.
TCopyResult CopyInBlocks(const TBlockReader& read, const TBlockWriter& write) {
  std::vector<char> buffer(CopyBlockSize);
  for (;;) {
    DWORD got = 0;
    if (!read(buffer.data(), CopyBlockSize, got)) return TCopyResult::ReadFailed;
    if (got == 0) return TCopyResult::Done;
    DWORD written = 0;
    // A short write (a full disk) would leave a damaged program behind.
    if (!write(buffer.data(), got, written) || written != got) return TCopyResult::WriteFailed;
  }
}

// Copies from the current position of each handle and leaves both open, so closing them stays with
// the caller.
TCopyResult CopyFileBlocks(HANDLE from, HANDLE to) {
  return CopyInBlocks(
      [from](char* buffer, DWORD size, DWORD& got) {
        return ReadFile(from, buffer, size, &got, nullptr) != FALSE;
      },
      [to](const char* buffer, DWORD size, DWORD& written) {
        return WriteFile(to, buffer, size, &written, nullptr) != FALSE;
      });
}
