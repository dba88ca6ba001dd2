// Unit tests of error reporting at the levels that do not stop the program:
// recording of the first pending problem, the "ERROR:" and "WARN:" lines in
// both forms, the LOGFILE lines, and the "TOLMIC.LOG" entry left unwritten.
#include "core/error_reporting.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "builtins/file_slots.h"
#include "core/settings.h"
#include "core/error_context.h"
#include "core/program_lines.h"
#include "core/text_helpers.h"
#include "exec/program_end.h"
#include "gui/string_list.h"
#include "tests/unit/box_answerer.h"
#include "tests/unit/coded_executor.h"

namespace {

// Filled by CaptureDebugLine, which SetUp installs as DebugLineOutput, so a test can check the
// lines and their order. A test that loops over levels clears it itself.
std::vector<std::string> DebugLines;
void CaptureDebugLine(const char* line) { DebugLines.push_back(line); }

// Binary mode keeps the "\r\n" pairs that LogFileLines splits at. A file that cannot be opened
// reads as "", so an empty result alone does not prove the file exists.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string LogIniValue(const char* key) {
  char value[256];
  GetPrivateProfileStringA("DEBUG", key, "<none>", value, sizeof value, "TOLMIC.LOG");
  return value;
}

class ErrorReporting : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Settings;
    DebugLines.clear();
    DebugLineOutput = CaptureDebugLine;
    ErrorNumber = 0;
    ErrorText.clear();
    ErrorLine = 0;
    ErrorFile.clear();
    LastReportKind = 0;
    UseCodedExecutor(false);
    LineDebugInfo.assign(8, Tdebuginfo{});
    LineDebugInfo[5] = Tdebuginfo{"MAIN.TOLMIC", 12, 0};
    CurrentLine = 5;
    CurrentSourceFile = "MAIN.TOLMIC";
    char dir[MAX_PATH], name[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    GetTempFileNameA(dir, "tml", 0, name);  // creates the empty file
    logFile_ = name;
    // The file must already exist here, because reporting appends to a log file but does not
    // create one.
    Settings.LogFile = logFile_;
    WritePrivateProfileStringA("DEBUG", nullptr, nullptr, "TOLMIC.LOG");
  }
  void TearDown() override {
    DeleteFileA(logFile_.c_str());
    Settings = saved_;
    UseCodedExecutor(false);
    ErrorNumber = 0;
    LastReportKind = 0;
    LineDebugInfo.clear();
    CurrentLine = 0;
    CurrentSourceFile.clear();
  }
  // Only text ended by "\r\n" counts as a line: "a\r\nb" gives just "a", so a line written without
  // its end shows up as a wrong count.
  std::vector<std::string> LogFileLines() {
    std::vector<std::string> lines;
    std::string all = ReadFile(logFile_);
    for (size_t start = 0, end; (end = all.find("\r\n", start)) != std::string::npos;
         start = end + 2)
      lines.push_back(all.substr(start, end - start));
    return lines;
  }
  TSettings saved_;
  std::string logFile_;
};

// Removes the "dd.mm.yyyy - hh:mm - " stamp, checking its form.
std::string Unstamped(const std::string& line) {
  static const std::regex stamp(R"(^\d\d\.\d\d\.\d{4} - \d\d:\d\d - )");
  EXPECT_TRUE(std::regex_search(line, stamp)) << line;
  // The stamp is 10 + 3 + 5 + 3 = 21 characters. A shorter line is returned whole, since substr
  // would throw when starting past its end.
  return line.size() >= 21 ? line.substr(21) : line;
}

TEST_F(ErrorReporting, BelowMinusOneOnlyRecords) {
  Settings.ErrorLevel = -3;
  RaiseWarning(216, "x");
  RaiseError(102, "FOO");
  RaiseHint(215, "y");
  // The first report wins, whatever its kind: the later error 102 does not replace warning 216.
  EXPECT_EQ(ErrorNumber, 216);
  EXPECT_EQ(ErrorText, "x");
  EXPECT_EQ(ErrorLine, 12);
  EXPECT_EQ(ErrorFile, "MAIN.TOLMIC");
  EXPECT_EQ(LastReportKind, 0);
  EXPECT_TRUE(DebugLines.empty());
  EXPECT_EQ(ReadFile(logFile_), "");
  EXPECT_EQ(LogIniValue("TYPE"), "<none>");
}

TEST_F(ErrorReporting, ErrorsAtMinusOneWriteLinesAndKeepFirstNumber) {
  Settings.ErrorLevel = -1;
  RaiseError(102, "FOO");
  EXPECT_EQ(LastReportKind, 2);
  CurrentLine = 6;  // a later line: the report shows where it happens, the state stays
  RaiseError(215, "A%");
  ASSERT_EQ(DebugLines.size(), 2u);
  EXPECT_EQ(DebugLines[0], "ERROR:\tMAIN.TOLMIC (12) 102:Befehl unbekannt: FOO");
  // The number printed is the pending one, still 102, while the words belong to the 215 just
  // raised.
  EXPECT_EQ(DebugLines[1], "ERROR:\tMAIN.TOLMIC (0) 102:Variable nicht declariert: A%");
  EXPECT_EQ(ErrorNumber, 102);
  EXPECT_EQ(ErrorText, "FOO");
  EXPECT_EQ(ErrorLine, 12);

  std::vector<std::string> logged = LogFileLines();
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(Unstamped(logged[0]), DebugLines[0]);
  EXPECT_EQ(Unstamped(logged[1]), DebugLines[1]);
  // The log file entry is written only when the error is shown in full.
  EXPECT_EQ(LogIniValue("TYPE"), "<none>");
  EXPECT_EQ(LogIniValue("ERRNO"), "<none>");
}

TEST_F(ErrorReporting, WarningsLogWithoutBoxAtMinusOneZeroAndThree) {
  for (int level : {-1, 0, 3}) {
    SCOPED_TRACE(level);
    Settings.ErrorLevel = level;
    // Reset so that each level records 212 afresh as its first problem.
    ErrorNumber = 0;
    DebugLines.clear();
    RaiseWarning(212, "");
    RaiseWarning(216, "B$");
    EXPECT_EQ(LastReportKind, 1);
    EXPECT_EQ(ErrorNumber, 212);
    ASSERT_EQ(DebugLines.size(), 2u);
    // With an empty detail the message ends in "!" instead of a colon and the detail.
    EXPECT_EQ(DebugLines[0], "WARN:\tMAIN.TOLMIC (12) 212:Zu wenig Parameter!");
    EXPECT_EQ(DebugLines[1], "WARN:\tMAIN.TOLMIC (12) 212:Falscher Parametertyp: B$");
  }
  // The log file is not emptied between levels: 3 levels with 2 warnings each give 6 lines.
  EXPECT_EQ(LogFileLines().size(), 6u);
  EXPECT_EQ(LogIniValue("TYPE"), "<none>");
}

TEST_F(ErrorReporting, CompiledCodeLinesUseTheLineIndex) {
  UseCodedExecutor(true);
  CurrentLine = 7;
  Settings.ErrorLevel = -1;
  RaiseWarning(216, "x");
  RaiseError(102, "FOO");
  // For compiled code the index itself is the line, with no lookup in LineDebugInfo.
  EXPECT_EQ(ErrorLine, 7);
  ASSERT_EQ(DebugLines.size(), 2u);
  // In this form a warning has a tab after the number where an error has a colon. Both lines show
  // 216, the pending number.
  EXPECT_EQ(DebugLines[0], "WARN:\t7\t216\tFalscher Parametertyp: x");
  EXPECT_EQ(DebugLines[1], "ERROR:\t7\t216:Befehl unbekannt: FOO");
}

// Compiled code's box names the line index, and no "TOLMIC.LOG" entry is
// written for an outside debugger.
TEST_F(ErrorReporting, CompiledCodeBoxNamesTheLineIndexAndLogsNoEntry) {
  UseCodedExecutor(true);
  CurrentLine = 7;
  Settings.ErrorLevel = 1;
  {
    // The answerer has to exist before the raise, because the box opens and is answered within
    // that call.
    BoxAnswerer answer(IDOK);
    RaiseWarning(216, "x");
    EXPECT_EQ(answer.Caption(), "Tolmar Warnung");
    EXPECT_EQ(answer.Text(), "Falscher Parametertyp: x\r\n\r\nZeile      7!");
  }
  EXPECT_EQ(LogIniValue("TYPE"), "<none>");
  EXPECT_EQ(LogIniValue("LINE"), "<none>");
  ASSERT_EQ(DebugLines.size(), 1u);
  EXPECT_EQ(DebugLines[0], "WARN:\t7\t216\tFalscher Parametertyp: x");
}

TEST_F(ErrorReporting, HintsWriteNothingBelowLevelOne) {
  for (int level : {-1, 0, 3}) {
    Settings.ErrorLevel = level;
    ErrorNumber = 0;
    LastReportKind = 0;
    RaiseHint(268, "P");
    // The hint is still recorded and counted as kind 1, the same as a warning; only the output is
    // left out.
    EXPECT_EQ(LastReportKind, 1) << level;
    EXPECT_EQ(ErrorNumber, 268) << level;
  }
  EXPECT_TRUE(DebugLines.empty());
  EXPECT_EQ(ReadFile(logFile_), "");
}

TEST_F(ErrorReporting, LogFileIsAppendedOnlyWhenItExists) {
  Settings.ErrorLevel = -1;
  DeleteFileA(logFile_.c_str());
  RaiseError(102, "FOO");
  // The missing log file does not hold back the debug line.
  EXPECT_EQ(DebugLines.size(), 1u);
  EXPECT_EQ(GetFileAttributesA(logFile_.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ErrorReporting, DebugLineIsCutAt32767Characters) {
  Settings.ErrorLevel = -1;
  RaiseError(102, std::string(40000, 'x'));
  ASSERT_EQ(DebugLines.size(), 1u);
  // The limit covers the whole line, prefix and message included, so fewer than 32767 of the x's
  // remain.
  EXPECT_EQ(DebugLines[0].size(), 32767u);
}

TEST_F(ErrorReporting, FreeListAndFileSlotsEmptiesBoth) {
  FreeListAndFileSlots();  // nothing allocated yet
  AllocateFileSlots();
  ListItems = {"a", "b"};
  // ListTop is the index of the last item, so two items give 1 and an empty list gives -1.
  ListTop = 1;
  FreeListAndFileSlots();
  EXPECT_TRUE(ListItems.empty());
  EXPECT_EQ(ListTop, -1);
  for (TVarDat* slot : FileSlots) EXPECT_EQ(slot, nullptr);
}

}  // namespace


TEST_F(ErrorReporting, WarningBoxAtLevelOneClearsThePendingState) {
  Settings.ErrorLevel = 1;
  ErrorContext = "Zeile  12 in MAIN.TOLMIC: \r\nX";
  {
    BoxAnswerer answer(IDOK);
    RaiseWarning(216, "x");
    EXPECT_EQ(answer.Caption(), "Tolmar Warnung");
    EXPECT_EQ(answer.Text(), "Falscher Parametertyp: x\r\n\r\nZeile  12 in MAIN.TOLMIC: \r\nX");
  }
  // Once the box has been shown, nothing is pending any more, but LastReportKind still tells that
  // a warning was reported.
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(LastReportKind, 1);
  EXPECT_EQ(LogIniValue("TYPE"), "WARNING");
  EXPECT_EQ(LogIniValue("ERRNO"), "216");
  EXPECT_EQ(LogIniValue("LINE"), "12");
  ASSERT_EQ(DebugLines.size(), 1u);
  EXPECT_EQ(DebugLines[0], "WARN:\tMAIN.TOLMIC (12) 216:Falscher Parametertyp: x");
  // Neither SetUp nor TearDown touches ErrorContext, so it is emptied here to keep it out of the
  // next test's box.
  ErrorContext.clear();
}

TEST_F(ErrorReporting, LongTextsAreCutForTheBoxAndTheLogEntry) {
  // The system cannot convert a text of 32767 characters or more: the box
  // and the "TOLMIC.LOG" entry get the text cut, the debug line its own cut.
  Settings.ErrorLevel = 1;
  ErrorContext = "Zeile  12 in MAIN.TOLMIC: \r\n" + std::string(40000, 'y');
  {
    BoxAnswerer answer(IDOK);
    RaiseWarning(216, std::string(40000, 'x'));
    EXPECT_EQ(answer.Caption(), "Tolmar Warnung");
    EXPECT_EQ(answer.Text().rfind("Falscher Parametertyp: xxx", 0), 0u);
  }
  // The buffer is larger than the 40000 characters raised, so the 32766 measured below is the
  // length of the stored entry and not a limit of this read.
  std::vector<char> text(70000);
  GetPrivateProfileStringA("DEBUG", "TEXT", "", text.data(), DWORD(text.size()), "TOLMIC.LOG");
  EXPECT_EQ(std::string(text.data()).size(), 32766u);
  ASSERT_EQ(DebugLines.size(), 1u);
  EXPECT_EQ(DebugLines[0].size(), 32767u);
  ErrorContext.clear();
}

// At level one a hint appears in its box alone, with no debug line and no log entry, and like a
// warning it leaves no pending number.
TEST_F(ErrorReporting, HintBoxAtLevelOne) {
  Settings.ErrorLevel = 1;
  {
    BoxAnswerer answer(IDOK);
    RaiseHint(215, "A%");
    EXPECT_EQ(answer.Caption(), "Hinweis:");
    EXPECT_EQ(answer.Text(), "Variable nicht declariert: A%");
  }
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_TRUE(DebugLines.empty());
  EXPECT_EQ(LogIniValue("TYPE"), "<none>");
}
