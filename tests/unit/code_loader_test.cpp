// The runtime's loader: header and line checks with their boxes and exit
// codes, the lines as held after loading, the signature search inside a
// file, the test for a compiled-code file and the start procedure.
#include <windows.h>

#include <cstdio>
#include <fstream>

#include "code_fixture.h"
#include "core/message_table.h"
#include "core/program_lines.h"

namespace {

// The one-byte record with code 2 that closes a program. The loader reads no lines after it, so
// whatever follows in the bytes is left alone.
const std::string kProgEnd = CodeLine(2);

// Binary mode keeps 0x0A bytes from being widened to CR LF on Windows, which would shift the
// offsets the searches expect. The unnamed stream is closed at the end of its statement, so the
// file is complete on return. The caller removes it.
std::string TempFile(const std::string& name, const std::string& bytes) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST_F(CodeLoadTest, RefusesFilesThatCannotRun) {
  const std::string plain = PlainCodeHeader();
  std::string tooLong = plain;
  const std::string longLine(32768, '\x27');
  // The length word is written by hand, low byte first: 00 80 is 0x8000 = 32768, one more than a
  // line may have. The explicit count of 2 is needed because the first byte is zero and would end
  // a C string.
  tooLong.append("\x00\x80", 2).append(longLine);
  // The length word announces 5 bytes but only 2 follow.
  std::string truncated = plain + std::string("\x05\x00\x27\x01", 4);
  std::string wrongMarker = plain;
  // The altered byte comes back in the expected caption as KVX-TOLMIC, so the box shows the marker
  // found in the file itself.
  wrongMarker[3] = 'X';
  // A header without lines is enough here, as the version is refused before a line is needed.
  std::string scrambledOther = ScrambledCodeHeader('H');
  const struct {
    const char* What;
    std::string Bytes;
    std::string Text;
    std::string Caption;
  } cases[] = {
      {"shorter than a header", plain.substr(0, 20), "Keine Tolmar-Datei!", "KVB-TOLMIC"},
      {"wrong marker", wrongMarker + kProgEnd, "Keine Tolmar-Datei!", "KVX-TOLMIC"},
      {"version G", CodeFile(PlainCodeHeader('G'), {kProgEnd}), "Unpassende Runtime-Version!",
       "KVB-TOLMIC"},
      {"scrambled, other letter", scrambledOther, "Unpassende Runtime-Version!", "KVB-TOLMIC"},
      {"record runs past the end", truncated, "Programmdatei fehlerhaft!", "T O L M A R"},
      {"line of 32768 bytes", tooLong, "Zeile zu lang (max. 32767 Zeichen)!", "T O L M A R"},
      {"IF target past the end", CodeFile(plain, {TargetLine(133, 9, "1"), kProgEnd}),
       "Programmdatei fehlerhaft!", "T O L M A R"},
      {"call target 0", CodeFile(plain, {TargetLine(255, 0), kProgEnd}),
       "Programmdatei fehlerhaft!", "T O L M A R"},
      {"target cut short", CodeFile(plain, {CodeLine(248, "\x01\x00"), kProgEnd}),
       "Programmdatei fehlerhaft!", "T O L M A R"},
      {"target with the top bit", CodeFile(plain, {TargetLine(31, 0x80000001u), kProgEnd}),
       "Programmdatei fehlerhaft!", "T O L M A R"},
      // Targets that would run the same lines for ever, or land elsewhere.
      {"PROC target before its head",
       CodeFile(plain, {CodeLine(39), TargetLine(143, 1, "P"), CodeLine(140), kProgEnd}),
       "Programmdatei fehlerhaft!", "T O L M A R"},
      {"SUBPROC target at its head", CodeFile(plain, {TargetLine(31, 1, "A.B"), CodeLine(140), kProgEnd}),
       "Programmdatei fehlerhaft!", "T O L M A R"},
      {"ERRORPROC target no ENDPROC",
       CodeFile(plain, {TargetLine(80, 2), CodeLine(162, "1"), CodeLine(140), kProgEnd}),
       "Programmdatei fehlerhaft!", "T O L M A R"},
      {"IF skip to its own line",
       CodeFile(plain, {CodeLine(39), TargetLine(133, 1, "1"), CodeLine(132), kProgEnd}),
       "Programmdatei fehlerhaft!", "T O L M A R"},
      {"IF skip to no partner", CodeFile(plain, {TargetLine(133, 2, "1"), CodeLine(162, "1"),
                                                 CodeLine(162, "2"), CodeLine(132), kProgEnd}),
       "Programmdatei fehlerhaft!", "T O L M A R"},
      {"WHILE target back at a WEND",
       CodeFile(plain, {CodeLine(138), TargetLine(136, 1, "1"), kProgEnd}),
       "Programmdatei fehlerhaft!", "T O L M A R"},
      {"call of a line that is no PROC", CodeFile(plain, {TargetLine(255, 2), CodeLine(39), kProgEnd}),
       "Programmdatei fehlerhaft!", "T O L M A R"},
  };
  for (const auto& c : cases) {
    // Load gives an empty text and exit code 0 when the loader does not stop, so a file accepted
    // by mistake fails these checks.
    const LoaderStopped stop = Load(c.Bytes);
    EXPECT_EQ(stop.Text, c.Text) << c.What;
    EXPECT_EQ(stop.Caption, c.Caption) << c.What;
    EXPECT_EQ(stop.ExitCode, 1) << c.What;
  }
}

TEST_F(CodeLoadTest, AcceptsTheTargetsTheCompilerWrites) {
  // Every block kind, an IF whose partner follows at once (its target is its
  // own line), a recursive call and a call of a procedure further up.
  const std::string source =
      "DECLARE i%\r\nPROC P\r\nIF i% > 1\r\nENDIF\r\nIF 0\r\nELSEIF 1\r\nELSE\r\n"
      "P\r\nENDIF\r\nENDPROC\r\nSELECT 1\r\nCASEOF 2\r\nOTHERWISE\r\nENDSELECT\r\n"
      "WHILE 0\r\nBREAK\r\nWEND\r\nFOR i%, 1, 2\r\nENDFOR\r\nWHILELOOP 2\r\nENDWHILE\r\n"
      "REPEAT\r\nBREAK\r\nUNTIL 1\r\nERRORPROC\r\nENDPROC\r\nP\r\n";
  // Both forms are loaded because a protected file is scrambled, and its targets can be checked
  // only after they are decoded.
  for (bool protect : {false, true}) {
    const std::string file = Compile(source, protect);
    // Compile returns an empty string when the compiler ends early. Stopping here keeps that from
    // looking like a refusal by the loader.
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(Load(file).Text, "") << protect;
  }
}

TEST_F(CodeLoadTest, KeepsLinesAsReadUpToProgEnd) {
  // The code byte and 32766 characters make 32767 bytes, the longest line allowed.
  const std::string maxLine = CodeLine(162, std::string(32766, 'x'));
  // The empty second record still counts as a line. If it were dropped, the later lines would move
  // up and targets 6 and 8 would miss their ENDPROC lines.
  const std::vector<std::string> lines = {
      CodeLine(39),        std::string(),           "\x15" + CodeLine(206, "a%=1"),
      maxLine,             TargetLine(80, 6),       CodeLine(140),
      TargetLine(174, 8),  CodeLine(140),           kProgEnd,
  };
  const std::string file = CodeFile(PlainCodeHeader(), lines) + "trailing bytes";
  // Offset 4 skips "junk", as when the code stands behind other data in a file.
  ASSERT_EQ(Load("junk" + file, 4).Text, "");
  EXPECT_EQ(LineCount, 9);
  EXPECT_FALSE(CodeScrambled);
  EXPECT_EQ(FetchProgramLine(2), "");
  EXPECT_EQ(FetchProgramLine(3), CodeLine(206, "a%=1"));  // the leading 0x15 dropped
  EXPECT_EQ(FetchProgramLine(4).size(), 32767u);
  EXPECT_EQ(ErrorProcLine, 5);
  EXPECT_EQ(SubclassProcLine, 7);
  // The position counts from the start of the whole buffer: 4 bytes of junk plus the file without
  // its 14 trailing bytes, which is just past the closing record.
  EXPECT_EQ(CodeEndPosition, int32_t(4 + file.size() - 14));
}

TEST_F(CodeLoadTest, ScrambledLinesStayScrambledAndFetchPlain) {
  const std::vector<std::string> lines = {"\x15" + CodeLine(206, "a%=1"), TargetLine(143, 3, "MAIN"),
                                          CodeLine(140), kProgEnd};
  ASSERT_EQ(Load(CodeFile(ScrambledCodeHeader(), lines)).Text, "");
  EXPECT_TRUE(CodeScrambled);
  // The stored line is still scrambled, so code that needs its text must go through
  // FetchProgramLine and not read ProgramLines directly.
  EXPECT_NE(ProgramLines[1], CodeLine(206, "a%=1"));
  EXPECT_EQ(FetchProgramLine(1), CodeLine(206, "a%=1"));
  // The name is compared without regard to case and as a whole. Lines count from 1, so 0 can mean
  // that no such procedure exists.
  EXPECT_EQ(FindCodeStartProcedure("main"), 2);
  EXPECT_EQ(FindCodeStartProcedure("MAINX"), 0);
}

TEST_F(CodeLoadTest, ReportsASecondErrorProcOrSubclassProc) {
  const std::vector<std::string> twice = {TargetLine(80, 2), CodeLine(140), TargetLine(80, 4),
                                          CodeLine(140), kProgEnd};
  Load(CodeFile(PlainCodeHeader(), twice));
  EXPECT_EQ(ErrorNumber, Err::ErrorProcTwice);
  EXPECT_EQ(ErrorProcLine, 3);
  // Cleared so that the next check sees the error of the second load and not the one left by the
  // first.
  ErrorNumber = 0;
  const std::vector<std::string> subclass = {TargetLine(174, 2), CodeLine(140),
                                             TargetLine(174, 4), CodeLine(140), kProgEnd};
  Load(CodeFile(PlainCodeHeader(), subclass));
  EXPECT_EQ(ErrorNumber, Err::SubclassProcTwice);
}

TEST(CodeSignatureTest, FindsTheSignatureByBlocksAndRuns) {
  const std::string sig = CompiledCodeSignature();
  // 32768-byte blocks from the start offset: one occurrence across the
  // border of the first two blocks.
  std::string straddling(40000, 'a');
  // The search starts at 100, so its first block ends before 32868. The signature starts at 32863,
  // leaving 5 bytes in the first block and the rest in the second.
  straddling.replace(100 + 32768 - 5, sig.size(), sig);
  std::string withZero(1000, 'a');
  std::string broken = sig;
  // A zero byte inside the signature must break the match, even though the bytes around it are
  // right.
  broken[5] = '\0';
  withZero.replace(200, broken.size(), broken);
  std::string twice(500, 'b');
  twice.replace(10, sig.size(), sig);
  twice.replace(300, sig.size(), sig);

  const std::string a = TempFile("sig_straddle.bin", straddling);
  const std::string b = TempFile("sig_zero.bin", withZero);
  const std::string c = TempFile("sig_twice.bin", twice);
  EXPECT_EQ(FindCodeSignature(a, sig, 100), 100 + 32768 - 5);
  EXPECT_EQ(FindCodeSignature(b, sig, 0), -1);
  EXPECT_EQ(FindCodeSignature(c, sig, 0), 10);
  // Starting one byte past the first occurrence finds the next one. Results are offsets from the
  // start of the file, not from the start of the search.
  EXPECT_EQ(FindCodeSignature(c, sig, 11), 300);
  EXPECT_EQ(FindCodeSignature(c, sig, 400), -1);
  EXPECT_EQ(FindCodeSignature(c, "", 0), -1);
  EXPECT_EQ(FindCodeSignature("", sig, 0), -1);
  EXPECT_EQ(FindCodeSignature(::testing::TempDir() + "no_such_file.bin", sig, 0), -1);
  for (const std::string& path : {a, b, c}) std::remove(path.c_str());
}

// The runtime finds a linked program's code by the signature, so the
// signature must not stand whole anywhere in the runtime program itself.
TEST(CodeSignatureTest, TheRuntimeProgramDoesNotHoldTheSignature) {
  char self[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string dir = self;
  // Cuts off the program's own name. The runtime is expected one folder above the test program.
  dir.resize(dir.find_last_of("\\/"));
  const std::string runtime = dir + "\\..\\TOLMRT32.EXE";
  // A missing file also gives -1, so without this check the two searches below would pass with
  // nothing searched.
  ASSERT_TRUE(std::ifstream(runtime, std::ios::binary)) << runtime;
  EXPECT_EQ(FindCodeSignature(runtime, CompiledCodeSignature('F'), 0), -1);
  EXPECT_EQ(FindCodeSignature(runtime, CompiledCodeSignature('G'), 0), -1);
  EXPECT_GT(FindCodeSignature(runtime, "TOLMIC", 0), 0);  // the search itself works there
}

TEST(CodeSignatureTest, TellsCompiledCodeFilesByTheirFirstBytes) {
  // The first case is a bare header without lines, since only the opening bytes decide. The
  // explicit length 12 keeps the characters after the embedded zero in the string.
  const struct {
    const char* Name;
    std::string Bytes;
    bool Is;
  } cases[] = {
      {"code.tmc", PlainCodeHeader(), true},
      {"short.tmc", " KVB-TOLMI", false},
      {"zero.tmc", std::string(" KVB-\0OLMICF", 12), false},
      {"source.tms", "PRINT 1\r\n", false},
  };
  for (const auto& c : cases) {
    const std::string path = TempFile(c.Name, c.Bytes);
    EXPECT_EQ(IsCodeFile(path), c.Is) << c.Name;
    std::remove(path.c_str());
  }
  // An empty path or a missing file is answered with false, not with a loader stop.
  EXPECT_FALSE(IsCodeFile(""));
  EXPECT_FALSE(IsCodeFile(::testing::TempDir() + "missing.tmc"));
}

}  // namespace
