// The file layer's text and byte files on top of the Win32 file calls.
#include "builtins/file_layer.h"

#include <windows.h>

#include <algorithm>

#include "core/settings.h"

namespace {

// Buffered text files and unbuffered byte files share one error rule here: a recorded I/O failure
// makes the ordinary calls return without effect while it is pending. Text output gathers in
// Buffer and goes out once it reaches this chunk size, on a flush or on closing. Text input
// refills the same Buffer chunk by chunk, with ReadPos marking what has been consumed. Byte calls
// go straight to the handle. The ForceClose functions skip the pending check, so they release
// handles even after a failure.
constexpr size_t TextChunk = 65536;

HANDLE AsHandle(void* handle) { return static_cast<HANDLE>(handle); }

// Nulling the handle makes a second call harmless and marks a byte file as closed for ByteOpen.
void CloseHandleOf(void*& handle) {
  if (handle) CloseHandle(AsHandle(handle));
  handle = nullptr;
}

// Reads the next chunk of a text file open for reading behind what is left
// unread in its buffer. False when the file has no more bytes or the read failed.
bool FillInput(TTextFile& file) {
  if (file.SourceDone) return false;
  // Dropping the consumed front first keeps the buffer to the unread rest plus one chunk.
  file.Buffer.erase(0, file.ReadPos);
  file.ReadPos = 0;
  const size_t old = file.Buffer.size();
  file.Buffer.resize(old + TextChunk);
  DWORD got = 0;
  const BOOL ok = ReadFile(AsHandle(file.Handle), file.Buffer.data() + old,
                           static_cast<DWORD>(TextChunk), &got, nullptr);
  // Trims to what arrived: 100 unread bytes plus 500 read leave 600, while a failed read leaves
  // the 100.
  file.Buffer.resize(old + (ok ? got : 0));
  if (!ok) {
    RecordOsIoError(GetLastError());
    file.SourceDone = true;
    return false;
  }
  // Only a read of zero bytes marks the end; a short read does not.
  if (got == 0) file.SourceDone = true;
  return got > 0;
}

// Opens a text file in the given mode; an open one is closed first.
void OpenText(TTextFile& file, TextFileMode mode, DWORD access, DWORD creation, bool toEnd) {
  if (IoResultPending()) return;
  if (file.Mode != TextFileMode::Closed) {
    // Closing flushes pending output and may record an error; the new open is then abandoned and
    // the file stays closed.
    TextClose(file);
    if (IoResultPending()) return;
  }
  void* handle = OpenFileHandle(file.Name, access, creation);
  // The state changes only after a successful open, so a failure leaves Mode at Closed.
  if (!handle) return;
  if (toEnd) SetFilePointer(AsHandle(handle), 0, nullptr, FILE_END);
  file.Handle = handle;
  file.Mode = mode;
  file.Buffer.clear();
  file.ReadPos = 0;
  file.SourceDone = false;
}

// An earlier error is left in place; otherwise a closed file and one open for output get different
// codes.
bool TextReadable(TTextFile& file) {
  if (IoResultPending()) return false;
  if (file.Mode == TextFileMode::Input) return true;
  RecordIoResult(file.Mode == TextFileMode::Closed ? IoCode::NotOpen : IoCode::NotOpenForInput);
  return false;
}

bool TextWritable(TTextFile& file) {
  if (IoResultPending()) return false;
  if (file.Mode == TextFileMode::Output) return true;
  RecordIoResult(file.Mode == TextFileMode::Closed ? IoCode::NotOpen : IoCode::NotOpenForOutput);
  return false;
}

bool ByteOpen(TByteFile& file) {
  if (IoResultPending()) return false;
  if (file.Handle) return true;
  RecordIoResult(IoCode::NotOpen);
  return false;
}

void OpenBytes(TByteFile& file, DWORD access, DWORD creation) {
  if (IoResultPending()) return;
  if (file.Handle) ByteClose(file);
  // A failed open stores null here, so the file counts as closed.
  file.Handle = OpenFileHandle(file.Name, access, creation);
}

// Any mode other than 0 or 1 asks for both reading and writing.
DWORD AccessOfMode(int mode) {
  switch (mode) {
    case 0: return GENERIC_READ;
    case 1: return GENERIC_WRITE;
    default: return GENERIC_READ | GENERIC_WRITE;
  }
}

}  // namespace

// Failure gives null instead of INVALID_HANDLE_VALUE, so callers can test the handle as a truth
// value.
void* OpenFileHandle(const std::string& name, uint32_t access, uint32_t creation) {
  if (name.empty()) {
    RecordIoResult(IoCode::NotAssigned);
    return nullptr;
  }
  if (name.size() > MaxFileNameLength) {
    RecordIoResult(IoCode::NameTooLong);
    return nullptr;
  }
  // Sharing both reads and writes lets the same file be opened again while this handle is open.
  HANDLE handle = CreateFileA(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    RecordOsIoError(GetLastError());
    return nullptr;
  }
  return handle;
}

// Only the name changes; a handle already open stays on its old file until the next open.
void AssignTextFile(TTextFile& file, const std::string& name) { file.Name = name; }
void AssignByteFile(TByteFile& file, const std::string& name) { file.Name = name; }

void TextReset(TTextFile& file) {
  OpenText(file, TextFileMode::Input, GENERIC_READ, OPEN_EXISTING, false);
}

void TextRewrite(TTextFile& file) {
  OpenText(file, TextFileMode::Output, GENERIC_WRITE, CREATE_ALWAYS, false);
}

// OPEN_EXISTING makes appending to a missing file an error; the file is not created.
void TextAppend(TTextFile& file) {
  OpenText(file, TextFileMode::Output, GENERIC_WRITE, OPEN_EXISTING, true);
}

void TextWrite(TTextFile& file, std::string_view text) {
  if (!TextWritable(file)) return;
  if (text.size() < TextChunk) {
    file.Buffer += text;
    // The buffer stays below one chunk between calls, so it peaks here at 65535 + 65535 = 131070
    // bytes.
    if (file.Buffer.size() >= TextChunk) TextFlush(file);
    return;
  }
  // A long text goes to the file from where it lies, after what the buffer
  // holds: the buffer never takes a copy of it (nor keeps its size).
  TextFlush(file);
  // After a failed flush the long text must not follow, or it would land behind a gap.
  if (IoResultPending()) return;
  // WriteFile takes a 32-bit count, so a text of 2.5 GiB goes out as parts of 1, 1 and 0.5 GiB.
  constexpr size_t MaxWrite = size_t(1) << 30;
  while (!text.empty()) {
    const DWORD part = static_cast<DWORD>(std::min(text.size(), MaxWrite));
    DWORD written = 0;
    if (!WriteFile(AsHandle(file.Handle), text.data(), part, &written, nullptr) || written < part) {
      RecordIoResult(IoCode::ShortWrite);
      return;
    }
    text.remove_prefix(part);
  }
}

void TextWriteLine(TTextFile& file, const std::string& text) {
  if (!TextWritable(file)) return;
  file.Buffer += text;
  file.Buffer += "\r\n";
  if (file.Buffer.size() >= TextChunk) TextFlush(file);
}

// Input files are left alone because their buffer holds unread data. A pending error does not stop
// the flush, which ForceCloseTextFile relies on.
void TextFlush(TTextFile& file) {
  if (file.Mode != TextFileMode::Output || file.Buffer.empty()) return;
  DWORD written = 0;
  const BOOL ok = WriteFile(AsHandle(file.Handle), file.Buffer.data(),
                            static_cast<DWORD>(file.Buffer.size()), &written, nullptr);
  if (!ok || written < file.Buffer.size()) RecordIoResult(IoCode::ShortWrite);
  // Cleared even after a failure, so a later flush does not write the same bytes twice.
  file.Buffer.clear();
}

// A line ends at CR, LF or CR LF. At the end of the file the result is an empty line and still
// true, so callers need TextEof to tell that from a real empty line.
bool TextReadLine(TTextFile& file, std::string& line, size_t maxLength) {
  line.clear();
  if (!TextReadable(file)) return false;
  for (;;) {
    if (file.ReadPos >= file.Buffer.size()) {
      if (!FillInput(file)) break;
      continue;
    }
    const size_t end = file.Buffer.find_first_of("\r\n", file.ReadPos);
    const size_t stop = end == std::string::npos ? file.Buffer.size() : end;
    // Excess characters are skipped, not kept for the next call: with maxLength 5, "abcdefgh"
    // gives "abcde" and the next call starts on the following line.
    if (line.size() < maxLength)
      line.append(file.Buffer, file.ReadPos, std::min(stop - file.ReadPos, maxLength - line.size()));
    file.ReadPos = stop;
    // No ending in this chunk: the loop refills the buffer and goes on appending to the same line.
    if (end == std::string::npos) continue;
    const char ending = file.Buffer[end];
    ++file.ReadPos;
    if (ending == '\r') {
      // The CR may be the last byte buffered; without this refill its LF would show up as an extra
      // empty line.
      if (file.ReadPos >= file.Buffer.size()) FillInput(file);
      if (file.ReadPos < file.Buffer.size() && file.Buffer[file.ReadPos] == '\n') ++file.ReadPos;
    }
    break;
  }
  return !IoResultPending();
}

// An unreadable file counts as ended, so read loops stop. Otherwise an exhausted buffer is
// refilled to find out whether more data follows.
bool TextEof(TTextFile& file) {
  if (!TextReadable(file)) return true;
  if (file.ReadPos < file.Buffer.size()) return false;
  FillInput(file);
  return file.ReadPos >= file.Buffer.size();
}

void TextClose(TTextFile& file) {
  if (IoResultPending()) return;
  if (file.Mode == TextFileMode::Closed) {
    RecordIoResult(IoCode::NotOpen);
    return;
  }
  // A failed flush records its error, but the handle is still closed.
  TextFlush(file);
  CloseHandleOf(file.Handle);
  file.Mode = TextFileMode::Closed;
  file.Buffer.clear();
  file.ReadPos = 0;
}

// The FileMode setting matters only at the moment of opening.
void ByteReset(TByteFile& file) { ByteResetMode(file, Settings.FileMode); }

void ByteResetMode(TByteFile& file, int mode) {
  OpenBytes(file, AccessOfMode(mode), OPEN_EXISTING);
}

void ByteRewrite(TByteFile& file) {
  OpenBytes(file, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
}

void ByteSeek(TByteFile& file, int64_t position) {
  if (!ByteOpen(file)) return;
  LARGE_INTEGER to;
  to.QuadPart = position;
  // A negative position never reaches the system call and gets the seek error directly.
  if (position < 0 || !SetFilePointerEx(AsHandle(file.Handle), to, nullptr, FILE_BEGIN))
    RecordOsIoError(position < 0 ? ERROR_NEGATIVE_SEEK : GetLastError());
}

void ByteWrite(TByteFile& file, const void* data, uint32_t count) {
  if (!ByteOpen(file)) return;
  DWORD written = 0;
  const BOOL ok = WriteFile(AsHandle(file.Handle), data, count, &written, nullptr);
  if (!ok || written < count) RecordIoResult(IoCode::ShortWrite);
}

// With 40 bytes left and count 100 it returns 40; strict also records ReadPastEnd, otherwise the
// caller must compare the count.
uint32_t ByteRead(TByteFile& file, void* data, uint32_t count, bool strict) {
  if (!ByteOpen(file)) return 0;
  DWORD got = 0;
  if (!ReadFile(AsHandle(file.Handle), data, count, &got, nullptr)) {
    RecordOsIoError(GetLastError());
    return got;
  }
  if (strict && got < count) RecordIoResult(IoCode::ReadPastEnd);
  return got;
}

int64_t ByteSize(TByteFile& file) {
  if (!ByteOpen(file)) return -1;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(AsHandle(file.Handle), &size)) {
    RecordOsIoError(GetLastError());
    return -1;
  }
  return size.QuadPart;
}

int64_t BytePos(TByteFile& file) {
  if (!ByteOpen(file)) return -1;
  LARGE_INTEGER zero{}, pos;
  // Moving by zero from the current position reports the pointer without changing it.
  if (!SetFilePointerEx(AsHandle(file.Handle), zero, &pos, FILE_CURRENT)) {
    RecordOsIoError(GetLastError());
    return -1;
  }
  return pos.QuadPart;
}

// A closed file or a failed query counts as the end, as does a position sought beyond the size.
bool ByteEof(TByteFile& file) {
  const int64_t pos = BytePos(file);
  if (pos < 0) return true;
  const int64_t size = ByteSize(file);
  return size < 0 || pos >= size;
}

void ByteClose(TByteFile& file) {
  if (!ByteOpen(file)) return;
  CloseHandleOf(file.Handle);
}

// Unlike TextClose, this records nothing for a closed file and goes ahead while an error is
// pending.
void ForceCloseTextFile(TTextFile& file) {
  if (file.Mode == TextFileMode::Closed) return;
  TextFlush(file);
  CloseHandleOf(file.Handle);
  file.Mode = TextFileMode::Closed;
  file.Buffer.clear();
  file.ReadPos = 0;
}

void ForceCloseByteFile(TByteFile& file) { CloseHandleOf(file.Handle); }
