// Unit tests of the compiler's reader and conditional pass, its compiled-code
// file bytes and map file, the header's random bytes and the command line.
#include <windows.h>

#include <fstream>

#include "compiler/code_header.h"
#include "compiler/command_line.h"
#include "compiler_fixture.h"
#include "core/program_lines.h"

namespace {

// The header is 32 bytes: 19 bytes of signature text ending in 0x1A, 12 blanks at offsets 19 to 30
// and a zero at 31. The tests therefore cut a file at 32 to separate header and records. The zero
// is added as its own string because a literal would end at it.
const std::string kPlainHeader =
    std::string(" KVB-TOLMICF DATEI\x1A") + std::string(12, ' ') + std::string(1, '\0');

// A file in the system's temporary folder for the duration of one test.
struct TempFile {
  // GetTempPathA returns the folder with its closing backslash, so the name is appended directly.
  std::string Path;
  TempFile(const std::string& name, const std::string& contents) {
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    Path = std::string(dir) + name;
    // The unnamed stream is destroyed at the end of this statement, so the file is written and
    // closed before a test compiles it. Binary mode keeps each "\r\n" as given.
    std::ofstream(Path, std::ios::binary) << contents;
  }
  ~TempFile() { DeleteFileA(Path.c_str()); }
};

}  // namespace

TEST_F(CompilerTest, SourceOfOnlyPMinusGivesPlainHeaderAndTwoRecords) {
  // Each record is a two-byte length, low byte first, and then its data: 01 00 27 for the "$P-"
  // line and 01 00 02 for the closing "ProgEnd". The explicit size 6 is needed because the literal
  // contains zeros.
  EXPECT_EQ(CompileFile("$P-"), kPlainHeader + std::string("\x01\x00\x27\x01\x00\x02", 6));
  // "$P+" after "$P-": the last one decides; "$P*" is off like "$P-".
  EXPECT_NE(CompileFile("$P-\r\n$P+").substr(0, 32), kPlainHeader);
  EXPECT_EQ(CompileFile("$P+\r\n$P*").substr(0, 32), kPlainHeader);
}

TEST_F(CompilerTest, ProtectedFileRoundTripsThroughTheSharedReader) {
  const std::string source = "PRINT 1\r\nIF a\r\nPRINT \"x\"\r\nENDIF";
  const std::string plain = CompileFile("$P-\r\n" + source);
  // CountingRandom goes on counting across compilations, so the random header bytes depend on
  // earlier draws. The test compares decoded lines with the plain ones instead of expecting fixed
  // bytes.
  const std::string scrambled = CompileFile("$P+\r\n" + source);
  TCompiledCode plainCode, code;
  ASSERT_EQ(ReadCompiledCode(plain, 0, plainCode), TCodeReadResult::Ok);
  ASSERT_EQ(ReadCompiledCode(scrambled, 0, code), TCodeReadResult::Ok);
  EXPECT_TRUE(code.Scrambled);
  EXPECT_NE(scrambled.substr(32), plain.substr(32));
  ASSERT_EQ(code.Lines.size(), plainCode.Lines.size());
  for (size_t i = 0; i < code.Lines.size(); ++i)
    EXPECT_EQ(FetchCodeLine(code.Lines[i], true), plainCode.Lines[i]) << i;
  // An empty protected source: the header and the one record "ProgEnd".
  const std::string empty = CompileFile("");
  // 35 bytes are the 32 of the header, two of the record length and one of data.
  ASSERT_EQ(empty.size(), 35u);
  ASSERT_EQ(ReadCompiledCode(empty, 0, code), TCodeReadResult::Ok);
  EXPECT_EQ(FetchCodeLine(code.Lines.at(0), code.Scrambled), "\x02");
}

TEST_F(CompilerTest, HeaderRandomBytesThatLookPlainAreDrawnAgain) {
  // Blanks for the first seven draws, then counting from 0x41.
  static int draws;
  // The counter is static so that the lambda can use it without a capture; it is set back here
  // because it would survive a repeated run of the test.
  draws = 0;
  const std::string header = Compiler::MakeCodeHeader(true, [](int bound) {
    ++draws;
    return draws <= 7 ? 0x20 : (0x40 + draws) % bound;
  });
  EXPECT_EQ(draws, 18);  // 7 blanks, 7 again, 4 selectors
  EXPECT_EQ(header.substr(0, 19), kPlainHeader.substr(0, 19));
  // Draws 8 to 14 give 0x48 to 0x4E, the letters H to N: the seven blanks were thrown away as a
  // whole group, not one by one.
  EXPECT_EQ(header.substr(19, 7), "HIJKLMN");
  for (int k = 26; k < 30; ++k) EXPECT_LT(static_cast<uint8_t>(header[k]), 7) << k;
  // The last blank and the zero are the same as in the plain header, so only offsets 19 to 29 tell
  // the two kinds apart.
  EXPECT_EQ(header.substr(30), std::string(" \0", 2));
  EXPECT_TRUE(IsScrambledHeader(header));
  EXPECT_EQ(Compiler::MakeCodeHeader(false), kPlainHeader);
}

TEST_F(CompilerTest, ReaderKeepsOneProgramLinePerPhysicalLine) {
  CompileFile("PRINT 1 : PRINT 2\r\nLoop:\r\na = 1 \\\r\n  + 2 ' note\r\nx = /* c */ 5 // n");
  const std::vector<std::pair<std::string, int>> expected = {
      {"PRINT 1", 1}, {"PRINT 2", 1}, {"Loop:", 2}, {"", 0}, {"a = 1 + 2", 4}, {"x =  5", 5},
      {"ProgEnd", 0}};
  ASSERT_EQ(static_cast<size_t>(LineCount), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    // ProgramLines and LineDebugInfo count from 1, the expected list from 0.
    EXPECT_EQ(ProgramLines[i + 1], expected[i].first) << i + 1;
    EXPECT_EQ(LineDebugInfo[i + 1].LineNo, expected[i].second) << i + 1;
  }
}

TEST_F(CompilerTest, MapFileLines) {
  Compiler::CurrentFileName = "C:\\a.tms";
  std::string map;
  CompileFile("a = 1 \\\r\n+ 2\r\nPRINT a", &map);
  // Entries without a source line, here the emptied first half of the continued statement and the
  // final "ProgEnd", have no file name and the number 0.
  EXPECT_EQ(map, "1= (     0)\r\n2=C:\\a.tms (     2)\r\n3=C:\\a.tms (     3)\r\n4= (     0)\r\n");
}

TEST_F(CompilerTest, ConditionalSectionsAndPredefinedSymbols) {
  // $UNDEF COMPILER takes effect only from its place onward: the first section still prints 1, the
  // last one no longer prints 6. INTERPRETER is not defined, so its $ELSE branch prints 4.
  const std::vector<std::string> lines = CodedLines(
      "$IFDEF COMPILER\r\nPRINT 1\r\n$ENDIF\r\n$IFDEF VER13.1\r\nPRINT 2\r\n$ENDIF\r\n"
      "$IFDEF INTERPRETER\r\nPRINT 3\r\n$ELSE\r\nPRINT 4\r\n$ENDIF\r\n"
      "$IFNDEF B\r\n$DEFINE A\r\n$UNDEF COMPILER\r\n$ENDIF\r\n$IFDEF A\r\nPRINT 5\r\n$ENDIF\r\n"
      "$IFDEF COMPILER\r\nPRINT 6\r\n$ENDIF");
  std::string printed;
  for (const std::string& line : lines)
    if (line[0] == '\xA2') printed += line.substr(1);
  EXPECT_EQ(printed, "1245");
  // Pass 1 runs before the sections are decided: "$P-" and "$DEFINE" in an
  // inactive section still take effect.
  const std::string file = CompileFile("$IFDEF NOPE\r\n$P-\r\n$DEFINE A\r\n$ENDIF\r\n$IFDEF A\r\nPRINT 1\r\n$ENDIF");
  EXPECT_EQ(file.substr(0, 32), kPlainHeader);
  // The pattern is a whole record: length 2, the PRINT byte and "1". The literal is split because
  // the hex escape would otherwise take in the digit 1.
  EXPECT_NE(file.find(std::string("\x02\x00\xA2" "1", 4)), std::string::npos);
}

TEST_F(CompilerTest, UnbalancedSectionsAreErrors) {
  const std::pair<const char*, const char*> cases[] = {
      {"PRINT 1\r\n$ELSE\r\nPRINT 2", "\r\nFEHLER: $IFDEF oder $IFNDEF fehlt!\r\nZeile       2 in t.tms: \r\n$ELSE\r\n"},
      {"$ENDIF", "\r\nFEHLER: $IFDEF oder $IFNDEF fehlt!\r\nZeile       1 in t.tms: \r\n$ENDIF\r\n"},
      {"$IFDEF X\r\nPRINT 1\r\n$IFDEF Y\r\n$ENDIF",
       "\r\nFEHLER: $ENDIF nicht gefunden!\r\nZeile       1 in t.tms: \r\n$IFDEF X\r\n"},
  };
  for (const auto& [source, console] : cases) {
    EXPECT_EQ(CompileFails(source), 2) << source;
    // CompileFile clears the console text before each run, so only the messages of this source are
    // compared.
    EXPECT_EQ(Console(), console) << source;
  }
}

TEST_F(CompilerTest, TildeConstantsAndHeaderFiles) {
  // The last semicolon ends a value, so A becomes "1;2". The parenthesis belongs to the name
  // "Call(": ~Call(y) turns into "@F(x," followed by "y)", and with ~Call() the comma left before
  // the closing parenthesis is dropped.
  TempFile header("tolmcomp_test.th", "max_x = 640 ;\r\nA=1;2;\r\nCall( = @F(x,;\r\n' note\r\n");
  const std::vector<std::string> lines = CodedLines(
      "$H " + header.Path + "\r\nPRINT ~max_x, ~GL_TRUE, \"~max_x\"\r\nPRINT ~Call(y), ~Call()\r\nPRINT ~A");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "'");
  // GL_TRUE is not in the header file and still yields 1; text in quotes is not replaced.
  EXPECT_EQ(lines[1], "\xA2" "640,1,\"~max_x\"");
  EXPECT_EQ(lines[2], "\xA2@f\"F\",x,y),@f\"F\",x)");
  EXPECT_EQ(lines[3], "\xA2" "1;2");

  // Constants are replaced even in a section that is not compiled, so an undefined one there still
  // ends the compiler.
  EXPECT_EQ(CompileFails("PRINT 1\r\n$IFDEF NOPE\r\nPRINT ~Nope\r\n$ENDIF"), 1);
  EXPECT_EQ(Console(), "Fehler: Definition im Header fehlt: NOPE\r\n");
  EXPECT_EQ(CompileFails("$H nowhere.th"), 1);
  EXPECT_EQ(Console(), "HEADER-Datei nicht gefunden!\r\nZeile  1: $H nowhere.th\r\n");
  TempFile nested("tolmcomp_nested.th", "A=1;\r\n$H x.th\r\n");
  EXPECT_EQ(CompileFails("$H " + nested.Path), 1);
  EXPECT_EQ(Console(), "HEADER-Verschachtelung verboten!\r\n");
}

TEST_F(CompilerTest, IncludeFiles) {
  TempFile lib("tolmcomp_lib.inc", "PRINT ?_x, \"?_\"\r\n$P-\r\n$R other.exe\r\n");
  const std::vector<std::string> lines = CodedLines("$I " + lib.Path + " = gui\r\nPRINT 2");
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], "\xA2guix,\"?_\"");
  EXPECT_EQ(lines[4], "\xA2" "2");
  EXPECT_EQ(LineDebugInfo[3].FileName, lib.Path);
  EXPECT_EQ(LineDebugInfo[3].LineNo, 1);
  EXPECT_TRUE(Compiler::RuntimeFileName.empty());
  // An include file does not switch protection.
  EXPECT_NE(CompileFile("$I " + lib.Path).substr(0, 32), kPlainHeader);

  EXPECT_EQ(CompileFails("PRINT 1\r\n$I missing.inc"), 1);
  EXPECT_EQ(Console(), "INCLUDE-Datei nicht gefunden!\r\nZeile  2: $I missing.inc\r\n");
}

TEST_F(CompilerTest, IncludeThatIncludesItselfStops) {
  char dir[MAX_PATH];
  GetTempPathA(sizeof dir, dir);
  // The file has to contain its own path, so the path is built here by the same rule as in
  // TempFile before the file is written.
  const std::string selfPath = std::string(dir) + "tolmcomp_self.inc";
  TempFile self("tolmcomp_self.inc", "PRINT 1\r\n$I " + selfPath + "\r\n");
  EXPECT_EQ(CompileFails("$I " + selfPath), 1);
  EXPECT_EQ(Console(), "INCLUDE-Verschachtelung verboten!\r\nZeile  3: $I " + selfPath + "\r\n");
}

TEST_F(CompilerTest, SourceLineLongerThanTheLimitStopsTheReader) {
  EXPECT_EQ(CompileFails("PRINT \"" + std::string(32767, 'x') + "\""), 1);
  EXPECT_EQ(Console(), "Zeile zu lang (max. 32767 Zeichen)!\r\n");
  // REM lines of any length are dropped before the check.
  EXPECT_EQ(CompileFails("REM " + std::string(40000, 'x')), 0);
}

TEST_F(CompilerTest, CommandLineOptions) {
  using namespace Compiler;
  EXPECT_EQ(ReadCommandLine({"x"}), 0);
  DeriveOutputNames();
  EXPECT_EQ(SourceFileName, "x.Tolmic");
  EXPECT_EQ(CompiledFileName, "x.tmc");
  EXPECT_EQ(MapFileName, "x.mapdatei");

  ResetCompilerState();
  // Only the last extension is replaced, so "a.b" stays in the output name.
  ReadCommandLine({"a.b.tms", "-e", "prg"});
  DeriveOutputNames();
  EXPECT_EQ(CompiledFileName, "a.b.prg");

  // A value is still compared with the options after its own.
  ResetCompilerState();
  // "-P" is first taken as the value of -R and then read as an option itself, with "lib" as its
  // value. Nothing is left over to become the source name.
  ReadCommandLine({"-R", "-P", "lib"});
  EXPECT_TRUE(SourceFileName.empty());
  EXPECT_EQ(RuntimeFileName, "-P");
  EXPECT_EQ(IncludePath(), "lib");

  // SetUp turned ConsoleMode on, so the check that it is off needs a reset state first.
  ResetCompilerState();
  ReadCommandLine({"p.tms", "-link", "-m", "/s", "-v", "-res", "\"a b.res\"", "-RES", "c.res", "-l", "-b"});
  EXPECT_TRUE(LinkOnly && MapFileWanted && Screensaver && LinkAfterCompile && BatchMode);
  EXPECT_FALSE(ConsoleMode);
  EXPECT_EQ(ResourceFileList, (std::vector<std::string>{"a b.res", "c.res"}));

  ResetCompilerState();
  ReadCommandLine({"p.tms", "-C"});
  EXPECT_TRUE(ConsoleMode && BatchMode);
}

TEST_F(CompilerTest, HandshakeAnswersFrom1To255) {
  using namespace Compiler;
  // An ordinary command line returns 0, as {"x"} does above, so a handshake answer has to stay
  // within 1 to 255 to be told apart from it.
  EXPECT_EQ(ReadCommandLine({"--SK", "5"}), HandshakeExitCode(5));
  EXPECT_EQ(HandshakeExitCode(5), 173);
  for (int64_t n : {0LL, 1LL, 254LL, 255LL, -1LL, 123456789LL, -9000000000LL}) {
    const int code = HandshakeExitCode(n);
    EXPECT_TRUE(code >= 1 && code <= 255) << n;
  }
  EXPECT_NE(HandshakeExitCode(1), HandshakeExitCode(2));
  ResetCompilerState();
  EXPECT_EQ(ReadCommandLine({"p.tms", "--sk", "abc"}), 0);
}
