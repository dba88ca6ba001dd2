// Copying the runtime's executable in blocks of 32768 bytes, where a block
// written short counts as a failed write.
#pragma once
#include <windows.h>

#include <functional>

enum class TCopyResult { Done, ReadFailed, WriteFailed };

// Reads up to `size` bytes into the buffer and tells how many it got (0 at
// the end); false on a read error.
using TBlockReader = std::function<bool(char* buffer, DWORD size, DWORD& got)>;
// Writes `size` bytes and tells how many it wrote; false on a write error.
using TBlockWriter = std::function<bool(const char* buffer, DWORD size, DWORD& written)>;

constexpr DWORD CopyBlockSize = 32768;

// Reads blocks until a read returns no bytes, writing each block whole.
TCopyResult CopyInBlocks(const TBlockReader& read, const TBlockWriter& write);

// CopyInBlocks between two open files.
TCopyResult CopyFileBlocks(HANDLE from, HANDLE to);
