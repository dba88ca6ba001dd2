// Unit tests of the debugger: "$B", "$D", the trace and single-step output,
// the "TOLMIC.LOG" entries, the variable information, and the exported
// functions in each debug mode.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/head_lines.h"
#include "core/error_context.h"
#include "core/program_lines.h"
#include "core/text_helpers.h"
#include "exec/debug_output.h"
#include "interpreter/debugger_exports.h"
#include "interpreter/trace.h"
#include "interpreter/var_info.h"
#include "tests/unit/box_answerer.h"
#include "tests/unit/coded_executor.h"
#include "tests/unit/statement_fixture.h"

namespace {

// Drives the breakpoint, debug info and trace statements against a small program table and checks
// what comes out of the debug line sink, the TOLMIC.LOG entries and the message boxes. The fixture
// swaps the sink for Capture, so sent lines collect in Lines, while LogValue reads the log entries
// back. Settings.DebugMode picks the channel: 1 and 2 send lines, 0 shows boxes, and below zero
// breakpoints just log. The debugger takes its position from globals, so At has to place the
// current line, file and keyword before TraceStatement runs.
std::vector<std::string> Lines;
void Capture(const char* line) { Lines.push_back(line); }

std::string LogValue(const char* key) {
  char value[512];
  GetPrivateProfileStringA("DEBUG", key, "<none>", value, sizeof value, "TOLMIC.LOG");
  return value;
}

class Debugger : public StatementTest {
 protected:
  void SetUp() override {
    StatementTest::SetUp();
    Lines.clear();
    // The real sink is saved before it is replaced, because TearDown has to put it back.
    savedSink_ = DebugLineOutput;
    DebugLineOutput = Capture;
    TraceEnabled = false;
    LastTraceFile.clear();
    UseCodedExecutor(false);
    // Entry 0 stays empty because program lines count from 1; five entries therefore make a
    // LineCount of 4.
    ProgramLines = {"", "PRINT 1", "$B halt hier", "X% = 2", "PRINT 3"};
    LineDebugInfo.assign(5, Tdebuginfo{});
    for (int i = 1; i <= 4; ++i) LineDebugInfo[size_t(i)] = Tdebuginfo{"MAIN.TMS", 10 + i, 0};
    LineCount = 4;
    NoteProgramLinesChanged();
    At(2);
  }
  void TearDown() override {
    DebugLineOutput = savedSink_;
    Settings.DebugMode = 0;
    TraceEnabled = false;
    StatementTest::TearDown();
  }
  // Stands at line i as the executor does before the dispatch.
  void At(int32_t i, const std::string& keyword = "PRINT") {
    CurrentLine = i;
    CurrentSourceFile = LineDebugInfo[size_t(i)].FileName;
    CurrentStatementText = Trim(ProgramLines[size_t(i)]);
    // For i = 2 this gives "Zeile 12 in MAIN.TMS: ", a line break and "$B halt hier", the text
    // that the log file and the trace box are expected to show.
    ErrorContext = "Zeile " + std::to_string(LineDebugInfo[size_t(i)].LineNo) + " in " +
                   CurrentSourceFile + ": \r\n" + CurrentStatementText;
    StatementKeyword = keyword;
  }
  DebugLineSink savedSink_ = nullptr;
};

TEST_F(Debugger, BreakpointInModeOneSendsALineAndWritesTheLog) {
  Settings.DebugMode = 1;
  StatementKeyword = "$B";
  Stmt(StmtBreakpoint, "halt hier");
  EXPECT_EQ(Lines, std::vector<std::string>{"BREAK:\thalt hier"});
  // The keyword is turned into REM so that the trace after the breakpoint does not report the same
  // line a second time.
  EXPECT_EQ(StatementKeyword, "REM");
  EXPECT_EQ(LogValue("TYPE"), "BREAKPOINT");
  EXPECT_EQ(LogValue("TEXT"), "halt hier");
  EXPECT_EQ(LogValue("LINE"), "12");
  EXPECT_EQ(LogValue("FILE"), "MAIN.TMS");
  EXPECT_EQ(LogValue("ERRNO"), "0");
}

// OK lets the program go on without an error, while Cancel raises error 999.
TEST_F(Debugger, BreakpointBoxAndItsCancel) {
  Settings.DebugMode = 0;
  {
    BoxAnswerer ok(IDOK);
    Stmt(StmtBreakpoint, "eins");
    EXPECT_EQ(ok.Caption(), "BREAKPOINT: eins");
    // This box has two blanks after "Zeile"; the trace box, which shows ErrorContext, has one.
    EXPECT_EQ(ok.Text(), "Zeile  12 in MAIN.TMS");
  }
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_TRUE(Lines.empty());
  BoxAnswerer cancel(IDCANCEL);
  Stmt(StmtBreakpoint, "zwei");
  cancel.Wait();
  EXPECT_EQ(ErrorNumber, 999);
}

// The lines are written as they are: only errors and warnings get a date.
TEST_F(Debugger, BreakpointAndDebugInfoAddLogFileLines) {
  const std::string log = dir_ + "\\prog.log";
  WriteAll(log, "");
  Settings.LogFile = log;
  Settings.DebugMode = 1;
  Stmt(StmtBreakpoint, "eins");
  Settings.DebugMode = -1;
  Stmt(StmtBreakpoint, "zwei");
  Stmt(StmtDebugInfo, "\"drei\"");
  Settings.LogFile.clear();
  // Mode 1 logs the sent line with its text "eins". Mode -1 logs the position and source line
  // instead, so "zwei" does not appear, but a debug info keeps its "DEBUG:" line there too.
  EXPECT_EQ(ReadAll(log),
            "BREAK:\teins\r\n"
            "Zeile 12 in MAIN.TMS: \r\n$B halt hier\r\n"
            "DEBUG:\tdrei\r\n");
}

TEST_F(Debugger, BreakpointBelowZeroOnlyLogs) {
  Settings.DebugMode = -1;
  Stmt(StmtBreakpoint, "still");
  EXPECT_TRUE(Lines.empty());
  EXPECT_EQ(LogValue("TEXT"), "still");
}

TEST_F(Debugger, DebugInfoLineListsTheVariables) {
  Declare("a%, s$");
  Variable("A%")->Cell->Int = 5;
  Variable("S$")->Cell->Str.Assign("x");
  Settings.DebugMode = 1;
  Stmt(StmtDebugInfo, "\"Stand\", a%, s$, nix%");
  // The head text and each variable are followed by CR, LF and a tab, so the line ends in an open
  // tab. The undeclared nix% is skipped without a trace.
  EXPECT_EQ(Lines, std::vector<std::string>{"DEBUG:\tStand\r\n\tA% = 5\r\n\tS$ = x\r\n\t"});
  EXPECT_EQ(LogValue("TYPE"), "DEBUGINFO");
  EXPECT_EQ(LogValue("TEXT"), "Stand");
  Lines.clear();
  // Blanks inside the quotes are trimmed off, and the closing CR, LF and tab come even without
  // variables.
  Stmt(StmtDebugInfo, "\" nur Text \"");
  EXPECT_EQ(Lines, std::vector<std::string>{"DEBUG:\tnur Text\r\n\t"});
}

TEST_F(Debugger, DebugInfoBoxShowsPositionAndVariables) {
  Declare("a%");
  Variable("A%")->Cell->Int = 7;
  BoxAnswerer ok(IDOK);
  Stmt(StmtDebugInfo, "\"T\", a%");
  EXPECT_EQ(ok.Caption(), "DEBUGINFO: T");
  EXPECT_NE(ok.Text().find("Zeile  12 in MAIN.TMS"), std::string::npos);
  EXPECT_NE(ok.Text().find("A% = 7"), std::string::npos);
}

TEST_F(Debugger, VarInfoFormatsEveryTypeAndLeavesTheDispatchAlone) {
  static uint8_t area[16];
  Declare("a%, s$, f!, q&");
  GiveArea("BUF#", area, 16);
  Variable("A%")->Cell->Int = 5;
  Variable("S$")->Cell->Str.Assign("x");
  Variable("F!")->Cell->Float = 2.5;
  Variable("Q&")->Cell->Int = -3;
  // Variables may be formatted in the middle of a statement's dispatch, so the flag must come back
  // as it was. It is checked once as true and once as false.
  StatementHandled = true;
  const std::string address = std::to_string(reinterpret_cast<uintptr_t>(area));
  // An area is shown by its size and decimal address rather than its content, and nix$ adds
  // nothing, not even an empty entry.
  EXPECT_EQ(FormatVarInfo("a%, s$, buf#, f!, q&, nix$"),
            "A% = 5\rS$ = x\rBUF# = Größe: 16, Adresse: " + address + "\rF! = 2.5\rQ& = -3\r");
  EXPECT_TRUE(StatementHandled);
  StatementHandled = false;
  EXPECT_EQ(FormatVarInfo(""), "");
  EXPECT_FALSE(StatementHandled);
}

TEST_F(Debugger, TraceInModeOneSendsFileOnceThenStatements) {
  Settings.DebugMode = 1;
  TraceEnabled = true;
  At(1);
  TraceStatement(state_);
  At(3, "LET");
  TraceStatement(state_);
  At(2, "REM");  // "$B" leaves REM: not traced
  TraceStatement(state_);
  LineDebugInfo[4].FileName = "INC.TMI";
  At(4);
  TraceStatement(state_);
  EXPECT_EQ(Lines, (std::vector<std::string>{"FILE:\tMAIN.TMS", "11\tPRINT 1", "13\tX% = 2",
                                             "FILE:\tINC.TMI", "14\tPRINT 3"}));
  EXPECT_EQ(LogValue("TYPE"), "TRACE");
  EXPECT_EQ(LogValue("TEXT"), "");
  EXPECT_EQ(LogValue("LINE"), "14");
}

TEST_F(Debugger, ModeTwoGivesOneLinePerStatementWithOrWithoutTrace) {
  Settings.DebugMode = 2;
  At(1);
  TraceStatement(state_);
  TraceEnabled = true;
  At(3, "LET");
  TraceStatement(state_);
  LineDebugInfo[4].NoTrace = 1;
  At(4);
  TraceStatement(state_);
  EXPECT_EQ(Lines, (std::vector<std::string>{"FILE:\tMAIN.TMS", "11\tPRINT 1", "13\tX% = 2"}));
}

TEST_F(Debugger, TraceBoxInModeZero) {
  TraceEnabled = true;
  At(1);
  BoxAnswerer ok(IDOK);
  TraceStatement(state_);
  EXPECT_EQ(ok.Caption(), "TRACE:");
  EXPECT_EQ(ok.Text(), "Zeile 11 in MAIN.TMS: \r\nPRINT 1");
}

TEST_F(Debugger, TraceOnAndOffOnlySwitch) {
  Stmt(StmtTraceOn, "");
  EXPECT_TRUE(TraceEnabled);
  EXPECT_TRUE(StatementHandled);
  Stmt(StmtTraceOff, "");
  EXPECT_FALSE(TraceEnabled);
  EXPECT_TRUE(Lines.empty());
}

TEST_F(Debugger, ExportsAnswerOnlyWhileTheModeIsOn) {
  Declare("a%");
  Variable("A%")->Cell->Int = 5;
  // The exports starting with S use counted strings: byte 0 holds the length and the characters
  // follow from byte 1, so {2, 'a', '%'} is "a%".
  unsigned char shortText[256];
  unsigned char names[256] = {2, 'a', '%'};

  Settings.DebugMode = 0;
  EXPECT_EQ(DebugLine(), 0);
  EXPECT_STREQ(DebugFileName(), "");
  SDebugFileName(shortText);
  EXPECT_EQ(shortText[0], 0);
  EXPECT_EQ(DebugVarInfo("a%"), nullptr);
  SDebugVarInfo(shortText, names);
  EXPECT_EQ(shortText[0], 0);
  TraceEnabled = true;
  // The previous mode, 0, is returned. A debugger cannot switch itself on from mode 0, and the
  // attempt also drops the trace flag.
  EXPECT_EQ(DebugSetMode(2), 0);
  EXPECT_EQ(Settings.DebugMode, 0);
  EXPECT_FALSE(TraceEnabled);

  Settings.DebugMode = 1;
  EXPECT_EQ(DebugLine(), 2);
  EXPECT_STREQ(DebugFileName(), "Interpreter");
  SDebugFileName(shortText);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(shortText + 1), shortText[0]), "Interpreter");
  EXPECT_STREQ(DebugVarInfo("a%, nix%"), "A% = 5\r");
  SDebugVarInfo(shortText, names);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(shortText + 1), shortText[0]), "A% = 5\r");
  // Again the old mode is returned, and the trace flag follows the new one: on for 2, off for 0.
  EXPECT_EQ(DebugSetMode(2), 1);
  EXPECT_TRUE(TraceEnabled);
  EXPECT_EQ(DebugSetMode(0), 2);
  EXPECT_FALSE(TraceEnabled);
  EXPECT_EQ(DebugSetMode(1), 0);  // off until the program sets the mode again
  EXPECT_EQ(Settings.DebugMode, 0);
}

}  // namespace
