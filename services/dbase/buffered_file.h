// The buffered file layer under the table, memo and index files: an untyped
// file of fixed-size records with one read buffer. Reads are served from the
// buffer when they lie wholly inside it; writes always reach the file and
// keep the buffer current. Failures are recorded as the pending dBase error
// with the whole file name and the operation.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct BufferedFile {
  void* Handle = nullptr;       // the open file; nullptr while closed
  std::string Name;
  int32_t RecordSize = 1;
  std::vector<uint8_t> Buffer;  // its size is the buffer size
  int32_t Valid = 0;            // valid bytes in the buffer; 0 = empty
  int64_t Start = 0;            // file position of the buffer's first byte
  int64_t Next = 0;             // position after the last read

  BufferedFile() = default;
  BufferedFile(const BufferedFile&) = delete;
  BufferedFile& operator=(const BufferedFile&) = delete;
  ~BufferedFile();
  bool IsOpen() const { return Handle != nullptr; }
};

// Buffer sizes by file kind.
constexpr int32_t TableBufferSize = 32768;
constexpr int32_t IndexBufferSize = 16384;
constexpr int32_t NewTableBufferSize = 4096;
constexpr int32_t MemoBufferSize = 2048;

// Closes the file if open, takes the name and allocates an empty buffer.
void BufOpenFile(BufferedFile& file, const std::string& name, int32_t bufferSize);
// Opens the existing file, or creates or overwrites it; false on failure
// (recorded with " (Reset)" or " (Rewrite)").
bool BufReset(BufferedFile& file, int32_t recordSize);
bool BufRewrite(BufferedFile& file, int32_t recordSize);
void BufCloseFile(BufferedFile& file);
bool BufErase(BufferedFile& file);
bool BufRename(BufferedFile& file, const std::string& newName);
bool BufFileExists(const std::string& name);
// Reads count records from record index (negative: at the next position);
// returns the whole records read.
int32_t BufRead(BufferedFile& file, int64_t index, void* dest, int32_t count);
// Writes count records at record index (negative: where the last read or
// write ended); returns the records written.
int32_t BufWrite(BufferedFile& file, int64_t index, const void* src, int32_t count);
// The file's size in whole records; -1 when it cannot be read.
int64_t BufFileSize(BufferedFile& file);
// The file's size in bytes; -1 when it cannot be read.
int64_t BufFileBytes(BufferedFile& file);
// Cuts the file at record index (-1: at the current position).
bool BufTruncate(BufferedFile& file, int64_t index);
