// The buffered file layer over the Win32 file calls.
#include "services/dbase/buffered_file.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "services/dbase/db_error.h"

namespace {

// Moves whole records between callers and a Win32 file, turning record indexes into byte offsets.
// BufOpenFile sets the name and buffer, BufReset or BufRewrite then opens the handle through Open,
// and BufRead and BufWrite return 0 without that handle. Valid and Start say which stretch of the
// file the buffer mirrors, so code that changes the file or the handle must patch the buffer or
// clear Valid. Failures pass through Fail into the pending dBase error.
HANDLE H(const BufferedFile& file) { return static_cast<HANDLE>(file.Handle); }

void Fail(const BufferedFile& file, const char* what) {
  DbRecordIoError(static_cast<int32_t>(GetLastError()), file.Name + what);
}

bool Open(BufferedFile& file, int32_t recordSize, DWORD disposition, const char* what) {
  // A handle left open would leak when Handle is overwritten below; after a failed open the file
  // therefore stays closed.
  if (file.IsOpen()) BufCloseFile(file);
  HANDLE h = CreateFileA(file.Name.c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    Fail(file, what);
    return false;
  }
  file.Handle = h;
  file.RecordSize = recordSize;
  file.Valid = 0;
  file.Start = 0;
  file.Next = 0;
  return true;
}

bool Seek(BufferedFile& file, int64_t position) {
  LARGE_INTEGER to;
  to.QuadPart = position;
  return SetFilePointerEx(H(file), to, nullptr, FILE_BEGIN) != 0;
}

// True when bytes [offset, offset + size) lie wholly in the valid buffer.
bool InBuffer(const BufferedFile& file, int64_t offset, int64_t size) {
  return file.Valid > 0 && offset >= file.Start &&
         offset + size <= file.Start + file.Valid;
}

}  // namespace

BufferedFile::~BufferedFile() { BufCloseFile(*this); }

// Touches no file on disk: the handle comes later from BufReset or BufRewrite, which use the name
// stored here.
void BufOpenFile(BufferedFile& file, const std::string& name, int32_t bufferSize) {
  BufCloseFile(file);
  file.Name = name;
  file.Valid = 0;
  file.Start = 0;
  file.Next = 0;
  file.Buffer.assign(static_cast<size_t>(bufferSize), 0);
}

bool BufReset(BufferedFile& file, int32_t recordSize) {
  return Open(file, recordSize, OPEN_EXISTING, " (Reset)");
}

bool BufRewrite(BufferedFile& file, int32_t recordSize) {
  return Open(file, recordSize, CREATE_ALWAYS, " (Rewrite)");
}

// Can be called on a closed file. Name and Buffer survive, so the file can be reopened, erased or
// renamed afterwards.
void BufCloseFile(BufferedFile& file) {
  if (file.IsOpen()) CloseHandle(H(file));
  file.Handle = nullptr;
  file.Valid = 0;
}

bool BufErase(BufferedFile& file) {
  // The handle was opened without delete sharing, so Windows would refuse the deletion while it is
  // open.
  BufCloseFile(file);
  if (DeleteFileA(file.Name.c_str())) return true;
  Fail(file, " (Erase)");
  return false;
}

bool BufRename(BufferedFile& file, const std::string& newName) {
  BufCloseFile(file);
  if (!MoveFileExA(file.Name.c_str(), newName.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    Fail(file, " (Rename)");
    return false;
  }
  // The name changes after the move has succeeded; on failure the object still refers to the old
  // file.
  file.Name = newName;
  return true;
}

bool BufFileExists(const std::string& name) {
  if (name.empty()) return false;
  // Sharing for writing is needed here, or a file that is already open for writing would look
  // absent. A file that exists but cannot be opened for reading also gives false.
  HANDLE h = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

int32_t BufRead(BufferedFile& file, int64_t index, void* dest, int32_t count) {
  if (!file.IsOpen() || count <= 0) return 0;
  // With 100-byte records, index 3 and count 2 give offset 300 and needed 200, and Next becomes
  // 500, where a following read with a negative index starts.
  const int64_t offset = index < 0 ? file.Next : index * file.RecordSize;
  const int64_t needed = int64_t{count} * file.RecordSize;
  file.Next = offset + needed;
  if (InBuffer(file, offset, needed)) {
    std::memcpy(dest, file.Buffer.data() + (offset - file.Start), static_cast<size_t>(needed));
    return count;
  }
  if (!Seek(file, offset)) {
    Fail(file, " (Read)");
    return 0;
  }
  // A request larger than the buffer goes straight to the destination.
  const bool direct = needed > static_cast<int64_t>(file.Buffer.size());
  uint8_t* target = direct ? static_cast<uint8_t*>(dest) : file.Buffer.data();
  const DWORD want = static_cast<DWORD>(direct ? needed : file.Buffer.size());
  DWORD got = 0;
  if (!ReadFile(H(file), target, want, &got, nullptr)) {
    // A failed read may have overwritten part of the buffer, so its content no longer counts.
    file.Valid = 0;
    Fail(file, " (Read)");
    return 0;
  }
  if (direct) {
    file.Valid = 0;
  } else {
    // The buffer is filled from the requested offset, not from an aligned block, and near the end
    // of the file got is smaller than the buffer.
    file.Valid = static_cast<int32_t>(got);
    file.Start = offset;
    std::memcpy(dest, file.Buffer.data(),
                static_cast<size_t>(std::min<int64_t>(needed, got)));
  }
  // A buffer fill usually brings more than was asked for, hence the cap at count. A partial last
  // record is not counted: 250 bytes at 100 per record give 2.
  return static_cast<int32_t>(std::min<int64_t>(got / file.RecordSize, count));
}

int32_t BufWrite(BufferedFile& file, int64_t index, const void* src, int32_t count) {
  if (!file.IsOpen() || count <= 0) return 0;
  const int64_t needed = int64_t{count} * file.RecordSize;
  if (index >= 0) {
    const int64_t offset = index * file.RecordSize;
    if (InBuffer(file, offset, needed))
      std::memcpy(file.Buffer.data() + (offset - file.Start), src, static_cast<size_t>(needed));
    else if (file.Valid > 0 && offset < file.Start + file.Valid && offset + needed > file.Start)
      file.Valid = 0;  // a partly covered buffer would keep stale bytes
    if (!Seek(file, offset)) {
      Fail(file, " (Seek)");
      return 0;
    }
  } else {
    // No offset is worked out on this path, so an overlap with the buffer cannot be tested and the
    // buffer is dropped.
    file.Valid = 0;
  }
  DWORD put = 0;
  if (!WriteFile(H(file), src, static_cast<DWORD>(needed), &put, nullptr)) {
    Fail(file, " (Write)");
    return 0;
  }
  return static_cast<int32_t>(put / file.RecordSize);
}

int64_t BufFileSize(BufferedFile& file) {
  const int64_t bytes = BufFileBytes(file);
  // The division drops an incomplete last record: 1050 bytes at 100 per record are 10 records.
  return bytes < 0 ? -1 : bytes / file.RecordSize;
}

int64_t BufFileBytes(BufferedFile& file) {
  LARGE_INTEGER size;
  if (!file.IsOpen() || !GetFileSizeEx(H(file), &size)) return -1;
  return size.QuadPart;
}

bool BufTruncate(BufferedFile& file, int64_t index) {
  if (!file.IsOpen()) return false;
  if (index != -1 && !Seek(file, index * file.RecordSize)) {
    Fail(file, "");
    return false;
  }
  // SetEndOfFile cuts at the handle's file pointer, which is why the seek comes first. The buffer
  // is dropped afterwards because it may hold bytes beyond the new end.
  if (!SetEndOfFile(H(file))) {
    Fail(file, " (Truncate)");
    return false;
  }
  file.Valid = 0;
  return true;
}
