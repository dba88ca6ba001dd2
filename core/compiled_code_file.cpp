// Header, line records, line targets and scrambling of the compiled-code file.
#include "core/compiled_code_file.h"

#include "core/scrambler.h"
#include "core/text_helpers.h"

namespace {

// Header bytes 1-10. The word after the format letter is kept in lower case
// and upper-cased when the signature is joined, so the signature never stands
// whole in this program's bytes.
constexpr char kMarker[] = "KVB-TOLMIC";
constexpr char kWord[] = " datei";

uint8_t RotateLeft(uint8_t value, int bits) {
  return static_cast<uint8_t>((value << bits) | (value >> (8 - bits)));
}

}  // namespace

std::string CompiledCodeSignature(char letter) {
  return std::string(" ") + kMarker + letter + UpperCaseAscii(kWord);
}

std::string EncodeTarget(uint32_t line) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((line >> (8 * i)) & 0xFF);
  return out;
}

uint32_t DecodeTarget(const std::string& text, size_t pos) {
  uint32_t line = 0;
  for (int i = 3; i >= 0; --i)
    line = (line << 8) | static_cast<uint8_t>(text[pos + static_cast<size_t>(i)]);
  return line;
}

bool IsScrambledHeader(const std::string& header) {
  return header.size() < 22 || header[20] != ' ' || header[21] != ' ';
}

// The four random bytes picked by the selectors, each rotated by its place
// and combined by exclusive or. A selector outside 0..6 (a damaged header)
// is taken modulo 7 so the rule never reads outside the random bytes.
uint8_t CodeKeyByte(const std::string& header) {
  if (header.size() < CodeHeaderSize || !IsScrambledHeader(header)) return 0;
  uint8_t key = 0;
  for (size_t k = 0; k < CodeSelectorCount; ++k) {
    const size_t pick = static_cast<uint8_t>(header[CodeSelectorOffset + k]) % CodeRandomCount;
    key ^= RotateLeft(static_cast<uint8_t>(header[CodeRandomOffset + pick]), static_cast<int>(k));
  }
  return key;
}

void AppendCodeLine(std::string& file, const std::string& header, std::string data) {
  if (IsScrambledHeader(header)) {
    ScrambleText(data, LineScrambleKey);
    const char key = static_cast<char>(CodeKeyByte(header));
    for (char& c : data) c = static_cast<char>(c ^ key);
  }
  file += static_cast<char>(data.size() & 0xFF);
  file += static_cast<char>((data.size() >> 8) & 0xFF);
  file += data;
}

std::string FetchCodeLine(const std::string& stored, bool scrambled) {
  std::string line = stored;
  if (scrambled) ScrambleText(line, LineScrambleKey);
  return line;
}

TCodeReadResult ReadCompiledCode(const std::string& bytes, size_t offset, TCompiledCode& code) {
  code = TCompiledCode();
  if (offset > bytes.size() || bytes.size() - offset < CodeHeaderSize)
    return TCodeReadResult::NotCompiledCode;
  code.Header = bytes.substr(offset, CodeHeaderSize);
  if (code.Header.compare(1, sizeof kMarker - 1, kMarker) != 0)
    return TCodeReadResult::NotCompiledCode;
  if (code.Header[11] != CodeFormatLetter) return TCodeReadResult::WrongVersion;
  code.Scrambled = IsScrambledHeader(code.Header);
  code.KeyByte = CodeKeyByte(code.Header);

  size_t pos = offset + CodeHeaderSize;
  code.EndPosition = pos;
  while (pos < bytes.size()) {
    if (bytes.size() - pos < 2) return TCodeReadResult::Damaged;
    const size_t length = static_cast<uint8_t>(bytes[pos]) |
                          (static_cast<size_t>(static_cast<uint8_t>(bytes[pos + 1])) << 8);
    pos += 2;
    if (bytes.size() - pos < length) return TCodeReadResult::Damaged;
    std::string line = bytes.substr(pos, length);
    pos += length;
    if (length > MaxCodeLineLength) return TCodeReadResult::LineTooLong;
    for (char& c : line) c = static_cast<char>(c ^ static_cast<char>(code.KeyByte));
    code.EndPosition = pos;
    const std::string plain = FetchCodeLine(line, code.Scrambled);
    code.Lines.push_back(std::move(line));
    if (!plain.empty() && plain[0] == 2) break;
  }
  return TCodeReadResult::Ok;
}
