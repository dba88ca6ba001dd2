// The file layer: text files (line-oriented, buffered) and byte files (record
// size one byte) bound to a name. Every operation records a failure as the
// pending I/O result (io_result.h) instead of raising an error, and does
// nothing at all while a result is pending. Names longer than
// MaxFileNameLength are refused, never cut.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "builtins/io_result.h"

enum class TextFileMode : uint8_t { Closed, Input, Output };

struct TTextFile {
  std::string Name;          // bound by AssignTextFile; empty when never bound
  void* Handle = nullptr;    // open file, nullptr when closed
  TextFileMode Mode = TextFileMode::Closed;
  std::string Buffer;        // output not yet written, or input not yet read
  size_t ReadPos = 0;        // next unread character of Buffer
  bool SourceDone = false;   // input: the file has no bytes beyond Buffer
};

struct TByteFile {
  std::string Name;
  void* Handle = nullptr;
};

// Binding a name opens nothing and ignores the pending result.
void AssignTextFile(TTextFile& file, const std::string& name);
void AssignByteFile(TByteFile& file, const std::string& name);

// Text files. Reset opens for reading, Rewrite creates or empties, Append
// opens for writing at the end (the file must exist). An open file is closed
// first.
void TextReset(TTextFile& file);
void TextRewrite(TTextFile& file);
void TextAppend(TTextFile& file);
// Writes text (no line end) or text and CR LF. A long text is written
// straight from where it lies, never copied into the buffer.
void TextWrite(TTextFile& file, std::string_view text);
void TextWriteLine(TTextFile& file, const std::string& text);
// Reads one line without its line end (LF, CR LF or CR): the whole line, or
// at most maxLength characters of it, the rest of a longer line skipped.
// False when nothing could be read (a result is pending or was recorded).
bool TextReadLine(TTextFile& file, std::string& line, size_t maxLength = std::string::npos);
// True at the end of a text file open for reading; true also when the file
// is not open for reading (and the result 103 or 104 is recorded).
bool TextEof(TTextFile& file);
// Writes buffered output; a short write records 101.
void TextFlush(TTextFile& file);
// Flushes and closes; a file that is not open records 103.
void TextClose(TTextFile& file);

// Byte files. Reset opens an existing file with the file-access mode
// Settings.FileMode (0 read, 1 write, 2 both); Rewrite creates or empties it
// for reading and writing.
void ByteReset(TByteFile& file);
void ByteRewrite(TByteFile& file);
// Opens with an explicit access mode (0, 1 or 2) in place of the setting.
void ByteResetMode(TByteFile& file, int mode);
void ByteSeek(TByteFile& file, int64_t position);
// Writes count bytes; fewer written records 101.
void ByteWrite(TByteFile& file, const void* data, uint32_t count);
// Reads up to count bytes and returns how many were read. Without `actual`
// wanted (strict) a short read records 100.
uint32_t ByteRead(TByteFile& file, void* data, uint32_t count, bool strict);
int64_t ByteSize(TByteFile& file);   // -1 on failure
int64_t BytePos(TByteFile& file);    // -1 on failure
bool ByteEof(TByteFile& file);       // true when not open (103 recorded)
void ByteClose(TByteFile& file);

// Closes whatever is open whatever result is pending, flushing text output
// first; used when the numbered files are released at the end of a run, so
// that no written data is lost. A failed flush is recorded but not reported.
void ForceCloseTextFile(TTextFile& file);
void ForceCloseByteFile(TByteFile& file);

// Opens a name as the file layer does: refuses a name that is empty (102) or
// too long (206). Returns the handle or nullptr with the result recorded.
void* OpenFileHandle(const std::string& name, uint32_t access, uint32_t creation);
