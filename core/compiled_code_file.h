// The compiled-code file, shared by the compiler that writes it and the
// runtime that reads it: the 32-byte header block, the line records (a
// 16-bit length and the line data), the 4-byte line targets inside the line
// data, and the two layers of scrambling of a protected file (the line key of
// the scrambler and a key byte formed from the header's random bytes).
//
// The complete signature text is never written here in one piece: a runtime
// finds compiled code inside its own executable by searching for it, so the
// text must not stand in the runtime's own bytes. CompiledCodeSignature joins
// it at run time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t CodeHeaderSize = 32;
// Longest line record the runtime accepts, in data bytes.
constexpr size_t MaxCodeLineLength = 32767;
// Header bytes: 19-25 the random bytes, 26-29 the selectors (each 0..6).
constexpr size_t CodeRandomOffset = 19, CodeRandomCount = 7;
constexpr size_t CodeSelectorOffset = 26, CodeSelectorCount = 4;
// The format letter this system writes and reads (header byte 11).
constexpr char CodeFormatLetter = 'F';

// Header bytes 0-17 of a file of format `letter`: a blank, the marker, the
// format letter and " DATEI", joined at run time.
std::string CompiledCodeSignature(char letter = CodeFormatLetter);

// The 4-byte line index, least significant byte first.
std::string EncodeTarget(uint32_t line);
// The line index stored at `pos` of `text` (four bytes must follow).
uint32_t DecodeTarget(const std::string& text, size_t pos);

// A scrambled file is told by header bytes 20 and 21 alone: both blanks mean
// a plain file.
bool IsScrambledHeader(const std::string& header);
// The whole-file key byte: 0 for a plain header, else formed from four of
// the random bytes, each picked by one selector.
uint8_t CodeKeyByte(const std::string& header);

// Appends one line record to `file`. For a scrambled header the data is
// scrambled with the line key and then combined with the key byte.
void AppendCodeLine(std::string& file, const std::string& header, std::string data);

// Undoes the line-key scrambling of one stored line (a copy) when the file
// was scrambled; plain lines come back unchanged.
std::string FetchCodeLine(const std::string& stored, bool scrambled);

enum class TCodeReadResult {
  Ok,
  NotCompiledCode,  // shorter than a header, or bytes 1-10 are not the marker
  WrongVersion,     // a format letter other than the one this system reads
  Damaged,          // a line record runs past the end of the bytes
  LineTooLong,      // a line record longer than MaxCodeLineLength
};

// A compiled program as read: each line without the key byte but, in a
// scrambled file, still scrambled with the line key (FetchCodeLine undoes
// that), so the lines lie in memory as protected as on disk.
struct TCompiledCode {
  std::string Header;
  bool Scrambled = false;
  uint8_t KeyByte = 0;
  std::vector<std::string> Lines;  // program line i is Lines[i - 1]
  size_t EndPosition = 0;          // offset just after the last record read
};

// Reads the compiled code that begins at `offset` of `bytes`: the header
// checks, then the line records up to and including the first line whose
// statement byte is 2 (or to the end of the bytes). On a failure `code`
// holds what was read before it.
TCodeReadResult ReadCompiledCode(const std::string& bytes, size_t offset, TCompiledCode& code);
