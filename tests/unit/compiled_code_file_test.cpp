// Unit tests of the compiled-code file shared by compiler and runtime: the
// signature, line targets, the key byte, line records and the reader's
// checks.
#include "core/compiled_code_file.h"

#include <gtest/gtest.h>

#include "core/scrambler.h"

namespace {

std::string PlainHeader() {
  return CompiledCodeSignature() + std::string("\x1A") + std::string(12, ' ') + std::string(1, '\0');
}

std::string Record(const std::string& data) {
  return std::string{static_cast<char>(data.size() & 0xFF), static_cast<char>(data.size() >> 8)} +
         data;
}

}  // namespace

TEST(CompiledCodeFile, SignatureAndTargets) {
  EXPECT_EQ(CompiledCodeSignature(), " KVB-TOLMICF DATEI");
  EXPECT_EQ(CompiledCodeSignature('G'), " KVB-TOLMICG DATEI");
  EXPECT_EQ(EncodeTarget(0x01020304), std::string("\x04\x03\x02\x01"));
  EXPECT_EQ(EncodeTarget(34), std::string("\x22\0\0\0", 4));
  for (uint32_t line : {0u, 1u, 40u, 0x22u, 0x2C28u, 0xFFFFFFFFu})
    EXPECT_EQ(DecodeTarget("xx" + EncodeTarget(line), 2), line);
}

TEST(CompiledCodeFile, KeyByteFromPickedRandomBytes) {
  std::string header = PlainHeader();
  EXPECT_FALSE(IsScrambledHeader(header));
  EXPECT_EQ(CodeKeyByte(header), 0);
  // Random bytes 1..7, selectors 0, 0, 1, 6: the first byte picked twice.
  for (int k = 0; k < 7; ++k) header[19 + k] = static_cast<char>(k + 1);
  header[26] = 0, header[27] = 0, header[28] = 1, header[29] = 6;
  EXPECT_TRUE(IsScrambledHeader(header));
  const uint8_t rot1 = static_cast<uint8_t>((1 << 1) | (1 >> 7));
  const uint8_t rot2 = static_cast<uint8_t>((2 << 2) | (2 >> 6));
  const uint8_t rot3 = static_cast<uint8_t>((7 << 3) | (7 >> 5));
  EXPECT_EQ(CodeKeyByte(header), 1 ^ rot1 ^ rot2 ^ rot3);
  // Only bytes 20 and 21 tell a scrambled file from a plain one.
  header[20] = ' ', header[21] = ' ';
  EXPECT_FALSE(IsScrambledHeader(header));
  EXPECT_EQ(CodeKeyByte(header), 0);
}

TEST(CompiledCodeFile, ScrambledLinesRoundTrip) {
  std::string header = PlainHeader();
  for (int k = 0; k < 7; ++k) header[19 + k] = static_cast<char>(0x90 + k);
  for (int k = 0; k < 4; ++k) header[26 + k] = static_cast<char>(k + 2);
  const std::vector<std::string> lines = {std::string("\x85\x22\0\0\0x", 6), "\x27",
                                          std::string(300, '\xFE'), "\x02"};
  std::string file = header;
  for (const std::string& line : lines) AppendCodeLine(file, header, line);
  file += "after the end";
  // On disk neither the data nor its first byte shows.
  EXPECT_EQ(file.substr(32, 2), std::string("\x06\x00", 2));
  EXPECT_NE(file.substr(34, 6), lines[0]);

  TCompiledCode code;
  ASSERT_EQ(ReadCompiledCode(file, 0, code), TCodeReadResult::Ok);
  EXPECT_TRUE(code.Scrambled);
  EXPECT_EQ(code.KeyByte, CodeKeyByte(header));
  ASSERT_EQ(code.Lines.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_NE(code.Lines[i], lines[i]) << i;  // held under the line key
    EXPECT_EQ(FetchCodeLine(code.Lines[i], true), lines[i]) << i;
  }
  EXPECT_EQ(code.EndPosition, file.size() - 13);
}

TEST(CompiledCodeFile, ReaderChecks) {
  const std::string plain = PlainHeader();
  TCompiledCode code;
  EXPECT_EQ(ReadCompiledCode(plain.substr(0, 31), 0, code), TCodeReadResult::NotCompiledCode);
  std::string other = plain;
  other[5] = 'X';
  EXPECT_EQ(ReadCompiledCode(other, 0, code), TCodeReadResult::NotCompiledCode);
  std::string versionG = plain;
  versionG[11] = 'G';
  EXPECT_EQ(ReadCompiledCode(versionG, 0, code), TCodeReadResult::WrongVersion);

  // Found at an offset, as inside an executable; an empty record does not
  // end the reading, the PROGEND line does.
  const std::string file = "MZ..." + plain + Record("") + Record("\xA2" "1") + Record("\x02") + "\x05";
  ASSERT_EQ(ReadCompiledCode(file, 5, code), TCodeReadResult::Ok);
  EXPECT_FALSE(code.Scrambled);
  EXPECT_EQ(code.Lines, (std::vector<std::string>{"", "\xA2" "1", "\x02"}));

  EXPECT_EQ(ReadCompiledCode(plain + Record("\x27").substr(0, 2), 0, code), TCodeReadResult::Damaged);
  EXPECT_EQ(ReadCompiledCode(plain + "\x01", 0, code), TCodeReadResult::Damaged);
  EXPECT_EQ(ReadCompiledCode(plain + Record(std::string(32767, 'x')) + Record("\x02"), 0, code),
            TCodeReadResult::Ok);
  EXPECT_EQ(ReadCompiledCode(plain + Record(std::string(32768, 'x')), 0, code),
            TCodeReadResult::LineTooLong);
}
