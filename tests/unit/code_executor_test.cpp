// The executor of compiled code: programs compiled by the compiler and run
// by ExecuteCode — block statements by their targets, loops, procedure calls
// and returns, labels, the error procedure, nested activations and the trace.
#include <windows.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "code_fixture.h"
#include "core/callback_entries.h"
#include "core/callback_slots.h"
#include "core/message_table.h"
#include "core/procedures.h"
#include "core/upcalls.h"
#include "exec/debug_output.h"
#include "exec/interpret.h"
#include "runtime/code_upcalls.h"

namespace {

using CodeExecTest = CodeLoadTest;

// The IFNOT block after the chain adds "!" for each value but 7, so 1 must give "one!" and 7 just
// "other". This shows that a taken branch goes on behind its ENDIF and does not leave the program.
TEST_F(CodeExecTest, IfChainsRunOneBranch) {
  const struct {
    int X;
    const char* Branch;
  } cases[] = {{1, "one"}, {2, "two"}, {3, "three"}, {7, "other"}};
  for (const auto& c : cases) {
    RunSource({"DECLARE x%, b$", "x% = " + std::to_string(c.X), "b$ = \"\"", "IF x% = 1", "b$ = \"one\"",
               "ELSEIF x% = 2", "b$ = \"two\"", "ELSEIF x% = 3", "b$ = \"three\"", "ELSE",
               "b$ = \"other\"", "ENDIF", "IFNOT x% = 7", "b$ = b$ + \"!\"", "ENDIF"});
    EXPECT_EQ(ErrorNumber, 0) << c.X;
    EXPECT_EQ(Value("b$"), c.X == 7 ? std::string(c.Branch) : std::string(c.Branch) + "!") << c.X;
  }
}

TEST_F(CodeExecTest, ElseIfAfterATakenBranchIsNotEvaluated) {
  // The second ELSEIF would raise error 215 (undeclared) if evaluated.
  RunSource({"DECLARE x%", "x% = 1", "IF x% = 1", "x% = 5", "ELSEIF nosuch% = 1", "x% = 6", "ENDIF"});
  // The taken branch changes x% to 5, so 5 shows that it ran and that the 6 of the ELSEIF branch
  // was not assigned.
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(Value("x%"), "5");
}

// The first matching list wins: 3 meets both "< 5" and "3" and gives "a". With 5, ">= 6", "<> 5"
// and 9 all fail, which leaves the OTHERWISE. Strings compare with case, and 2.5 is not cut to 2.
TEST_F(CodeExecTest, SelectComparesByTheValuesType) {
  const struct {
    const char* Select;
    const char* Cases;  // three CASEOF lists, the OTHERWISE gives "o"
    const char* Result;
  } cases[] = {
      {"2", "1, 2, 3|2|9", "a"},
      {"3", "< 5|3|9", "a"},
      {"5", ">= 6|<> 5|9", "o"},
      {"5", "<= 4|<> 4|9", "b"},
      {"\"abc\"", "\"ABC\"|\"abc\"|\"x\"", "b"},
      {"2.5", "2|2.5|9", "b"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> items;
    std::string lists = c.Cases;
    // Each pass takes the text before the first "|" and then erases it with its bar. "1, 2, 3|2|9"
    // gives "1, 2, 3" and "2"; the "9" left over has no bar and is added after the loop.
    for (size_t bar; (bar = lists.find('|')) != std::string::npos; lists.erase(0, bar + 1))
      items.push_back(lists.substr(0, bar));
    items.push_back(lists);
    // Each branch appends its letter to r$ instead of setting it, so running on into the next
    // branch would show as "ab".
    RunSource({"DECLARE r$", "r$ = \"\"", std::string("SELECT ") + c.Select, "CASEOF " + items[0],
               "r$ = r$ + \"a\"", "CASEOF " + items[1], "r$ = r$ + \"b\"", "CASEOF " + items[2],
               "r$ = r$ + \"c\"", "OTHERWISE", "r$ = r$ + \"o\"", "ENDSELECT"});
    EXPECT_EQ(ErrorNumber, 0) << c.Select << " " << c.Cases;
    EXPECT_EQ(Value("r$"), c.Result) << c.Select << " " << c.Cases;
  }
}

// A FOR that runs out leaves its variable one step past the last pass: 5, 3, 1 ends at -1. A loop
// without a pass keeps the start value, BREAK keeps the current one, and CONTINUE still takes the
// step, so 1 to 4 with one pass cut short gives three "x" and 5.
TEST_F(CodeExecTest, CountingLoopsRunTheirPasses) {
  const struct {
    std::vector<std::string> Program;
    const char* Result;
    const char* After;  // expression read after the run
    const char* AfterValue;
  } cases[] = {
      {{"WHILELOOP 3", "r$ = r$ + \"x\"", "WEND"}, "xxx", "r$", "xxx"},
      {{"FOR i%, 5, 1, -2", "r$ = r$ + \"x\"", "ENDFOR"}, "xxx", "i%", "-1"},
      {{"FOR i%, 1, 3", "r$ = r$ + \"x\"", "ENDFOR"}, "xxx", "i%", "4"},
      {{"FOR i%, 1, 0", "r$ = r$ + \"x\"", "ENDFOR"}, "", "i%", "1"},
      {{"FOR i%, 1, 9", "IF i% = 3", "BREAK", "ENDIF", "r$ = r$ + \"x\"", "ENDFOR"}, "xx", "i%", "3"},
      {{"FOR i%, 1, 4", "IF i% = 2", "CONTINUE", "ENDIF", "r$ = r$ + \"x\"", "ENDFOR"}, "xxx", "i%",
       "5"},
      {{"WHILE n% < 3", "n% = n% + 1", "r$ = r$ + \"x\"", "WEND"}, "xxx", "n%", "3"},
      {{"WHILENOT n% = 2", "n% = n% + 1", "r$ = r$ + \"x\"", "WEND"}, "xx", "n%", "2"},
      {{"REPEAT", "n% = n% + 1", "r$ = r$ + \"x\"", "UNTIL n% = 4"}, "xxxx", "n%", "4"},
      {{"FOR i%, 1, 2", "FOR j%, 1, 3", "r$ = r$ + \"x\"", "ENDFOR", "ENDFOR"}, "xxxxxx", "j%", "4"},
  };
  for (const auto& c : cases) {
    // n% is declared but not assigned, so the WHILE and REPEAT rows count on a declared integer
    // starting at 0.
    std::vector<std::string> program = {"DECLARE i%, j%, n%, r$", "r$ = \"\""};
    program.insert(program.end(), c.Program.begin(), c.Program.end());
    RunSource(program);
    EXPECT_EQ(ErrorNumber, 0) << c.Program[0];
    EXPECT_EQ(Value("r$"), c.Result) << c.Program[0];
    EXPECT_EQ(Value(c.After), c.AfterValue) << c.Program[0];
  }
}

TEST_F(CodeExecTest, StepZeroRunsPassesUntilTheLoopIsLeft) {
  RunSource({"DECLARE i%, n%", "n% = 0", "FOR i%, 1, 5, 0", "n% = n% + 1", "IF n% = 3", "BREAK", "ENDIF",
             "ENDFOR", "WHILELOOP 1, 5, 0", "n% = n% + 1", "IF n% = 7", "BREAK", "ENDIF", "WEND",
             "n% = n% + 10"});
  EXPECT_EQ(ErrorNumber, Err::BadWhileLoopParams);
  // The FOR adds 1 until n% is 3 and breaks, the WHILELOOP goes on from 4 to 7 and breaks, and the
  // last line adds 10. The pending error therefore does not stop the program.
  EXPECT_EQ(Value("n%"), "17");
  EXPECT_EQ(Value("i%"), "1");
}

TEST_F(CodeExecTest, ProceduresTakeArgumentsAndReturn) {
  RunSource({"DECLARE r$, s%", "r$ = \"\"", "AddUp 2, 3", "r$ = r$ + \"a\"", "AddUp 4, 5", "PROC AddUp",
             "PARAMETERS a%, b%", "r$ = r$ + \"p\"", "s% = a% + b%", "RETURN", "ENDPROC"});
  EXPECT_EQ(ErrorNumber, 0);
  // One "p" for each call, with the "a" between them showing the return to the line after the
  // call. The PROC head met after the second call is passed over, or a third "p" would follow.
  EXPECT_EQ(Value("r$"), "pap");
  EXPECT_EQ(Value("s%"), "9");

  // Arguments after the fifteenth are dropped without an error.
  RunSource({"DECLARE n%, s%", "Many 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17",
             "PROC Many", "n% = %PCOUNT", "s% = %(15)", "ENDPROC"});
  EXPECT_EQ(ErrorNumber, 0);
  // Of the 17 arguments 15 are counted, and %(15) still reads the last one kept.
  EXPECT_EQ(Value("n%"), "15");
  EXPECT_EQ(Value("s%"), "15");
}

TEST_F(CodeExecTest, AProcedureHeadMetInTheFlowIsSkipped) {
  RunSource({"DECLARE r$", "r$ = \"a\"", "PROC Never", "r$ = r$ + \"x\"", "ENDPROC", "r$ = r$ + \"b\""});
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(Value("r$"), "ab");
}

TEST_F(CodeExecTest, ReturnFromInsideAForLoopStartsItAfreshNextTime) {
  RunSource({"DECLARE r$", "r$ = \"\"", "Find", "Find", "PROC Find", "DECLARE i%", "FOR i%, 1, 5",
             "r$ = r$ + \"x\"", "IF i% = 2", "RETURN", "ENDIF", "ENDFOR", "ENDPROC"});
  EXPECT_EQ(ErrorNumber, 0);
  // Each call adds "x" for i% = 1 and 2 and then returns from inside the loop. A second call that
  // resumed the abandoned loop at 3 would not add exactly two.
  EXPECT_EQ(Value("r$"), "xxxx");
}

TEST_F(CodeExecTest, AProcedureCannotCloseItsCallersLoop) {
  const std::vector<std::string> lines = {
      CodeLine(204, "n%"),            CodeLine(206, "n%=0"),
      TargetLine(136, 6, "n%<2"),     CodeLine(206, "n%=n%+1"),
      TargetLine(255, 7),             CodeLine(138),  // WEND
      TargetLine(143, 9, "CLOSELOOP"), CodeLine(138),  // a WEND inside the procedure
      CodeLine(140),                  CodeLine(2),
  };
  RunCode(CodeFile(PlainCodeHeader(), lines));
  EXPECT_EQ(ErrorNumber, Err::WhileMissing);
}

// The two ways back have their own errors: a RETURN outside a call misses a GOSUB or PROC, while a
// bare procedure end (code 140) misses only the PROC.
TEST_F(CodeExecTest, ReturnsWithoutACallAreErrors) {
  RunSource({"RETURN"});
  EXPECT_EQ(ErrorNumber, Err::GosubProcMissing);
  RunCode(CodeFile(PlainCodeHeader(), {CodeLine(140), CodeLine(2)}));
  EXPECT_EQ(ErrorNumber, Err::ProcMissing);
}

TEST_F(CodeExecTest, GotoAndGosubFindOnlyLabelLines) {
  // The first lines' text after the code byte also begins with "DONE:".
  const std::string plain = PlainCodeHeader();
  const std::vector<std::string> lines = {
      CodeLine(204, "r$"),           // 1
      CodeLine(206, "r$=\"a\""),     // 2
      CodeLine(141, "\"done\""),     // 3 GOTO "done"
      CodeLine(162, "DONE:"),        // 4 not a label line
      CodeLine(254, "SUB:"),         // 5
      CodeLine(206, "r$=r$+\"b\""),  // 6
      CodeLine(139),                 // 7 RETURN
      CodeLine(254, "DONE:"),        // 8 the label
      CodeLine(142, "\"sub\""),      // 9 GOSUB "sub"
      CodeLine(206, "r$=r$+\"c\""),  // 10
      CodeLine(2),
  };
  RunCode(CodeFile(plain, lines));
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(Value("r$"), "abc");

  RunCode(CodeFile(plain, {CodeLine(141, "\"nowhere\""), CodeLine(2)}));
  EXPECT_EQ(ErrorNumber, Err::LabelNotFound);
  // The error text holds the name as it was searched for: in capitals and with the ":" of a label
  // line.
  EXPECT_EQ(ErrorText, "NOWHERE:");
}

TEST_F(CodeExecTest, APendingErrorEntersTheErrorProcOnce) {
  Settings.OnError = true;
  RunSource({"DECLARE r$, x%", "r$ = \"\"", "x% = nosuch%", "r$ = r$ + \"b\"",
             "ERRORPROC", "r$ = r$ + \"e\"", "x% = other%", "r$ = r$ + \"f\"", "ENDPROC"});
  // The failed assignment on the third line enters the ERRORPROC, which adds "e". Its own error
  // does not enter it again, so "f" follows, and its ENDPROC returns to the line after the failed
  // one, which adds "b".
  EXPECT_EQ(Value("r$"), "efb");
  EXPECT_EQ(ErrorNumber, 0);  // cleared by the ERRORPROC's ENDPROC
}

TEST_F(CodeExecTest, ScrambledProgramsRunAlike) {
  RunSource({"DECLARE r$", "r$ = \"\"", "FOR i%, 1, 3", "r$ = r$ + \"x\"", "ENDFOR", "DECLARE i%"}, true);
  EXPECT_TRUE(CodeScrambled);
  // i% is declared after the loop: the FOR reports 215 and runs no pass.
  EXPECT_EQ(ErrorNumber, Err::VarNotDeclared);
  // The same loop with i% declared first: scrambled text now runs its three passes, so the error
  // above came from the late declaration and not from the scrambling.
  RunSource({"DECLARE i%, r$", "r$ = \"\"", "FOR i%, 1, 3", "r$ = r$ + \"x\"", "ENDFOR"}, true);
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(Value("r$"), "xxx");
}

TEST_F(CodeExecTest, NestedActivationsRunThroughTheActivationHook) {
  InstallCodeUpcalls();
  const std::string file = Compile(
      "DECLARE r%\r\nr% = 0\r\nPROC Twice\r\nr% = r% + 1\r\nRETURN 42\r\nENDPROC\r\n");
  RunCode(file);
  const int32_t head = FindCodeStartProcedure("TWICE");
  // The head is the program line of the PROC and is used for both calls below, so the test ends
  // here if the name is not found.
  ASSERT_GT(head, 0);
  // The calls below are made outside RunCode, so the coded reading is switched on by hand and off
  // again after them.
  UseCodedExecutor(true);
  CallInterpretedProc(TParStack{}, 0, head);
  // EvalResult is shared by all evaluations, so the first result is copied out before the callback
  // runs the procedure again.
  const int64_t value = NormalizeResult(EvalResult).Int64Value;
  // A native callback bound to the procedure: the callback runner.
  CallbackSlots[1][0] = TCallbackSlot{"TWICE", head};
  const int64_t viaCallback = Upcalls.CallbackDispatch(1, 0, nullptr);
  // The slot table is global; clearing the entry keeps the binding to this program's line from
  // outliving the test.
  CallbackSlots[1][0] = TCallbackSlot{};
  UseCodedExecutor(false);
  Upcalls.Interpret = InterpretIn;
  EXPECT_EQ(value, 42);
  EXPECT_EQ(viaCallback, 42);
  EXPECT_FALSE(CallbackRunning);
  EXPECT_EQ(CallDepth, 0);
  // The main flow sets r% to 0 and skips the PROC; the direct call and the callback then add 1
  // each.
  EXPECT_EQ(Value("r%"), "2");
}

// Number of WM_APP messages that reached the probe window; set back to 0 before each case.
int PostedSeen = 0;

LRESULT CALLBACK CountingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_APP) ++PostedSeen;
  return DefWindowProcA(w, m, wp, lp);
}

// Messages are let through after every 21st statement, after each one while
// a native callback runs, and never under FASTMODE.
TEST_F(CodeExecTest, PumpsMessagesEveryTwentyFirstStatement) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = CountingProc;
  wc.lpszClassName = "CodePumpProbe";
  RegisterClassA(&wc);
  // A message-only window is not shown and gets no broadcasts, but posted messages reach its
  // procedure once the thread's queue is pumped.
  HWND probe = CreateWindowA("CodePumpProbe", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                             nullptr);
  ASSERT_NE(probe, nullptr);
  const struct {
    int Statements;
    bool FastMode;
    bool InCallback;
    bool Pumped;
  } cases[] = {
      {20, false, false, false}, {21, false, false, true}, {21, true, false, false},
      {1, false, true, true},    {1, true, true, false},
  };
  for (const auto& c : cases) {
    PostedSeen = 0;
    // Posted, not sent: the message waits in this thread's queue and is counted only if the
    // executor dispatches messages during the run.
    PostMessageA(probe, WM_APP, 0, 0);
    // Code 39 is a statement without effect, such as REM, and code 2 ends the program. The case
    // with 20 statements expects no pump, so the end line must not count as the twenty-first.
    std::vector<std::string> lines(size_t(c.Statements), CodeLine(39));
    lines.push_back(CodeLine(2));
    Settings.FastMode = c.FastMode;
    CallbackRunning = c.InCallback;
    // Messages are let through at most once per clock tick: let the clock
    // move on so that only the statement count decides.
    Sleep(20);
    RunCode(CodeFile(PlainCodeHeader(), lines));
    CallbackRunning = false;
    Settings.FastMode = true;
    EXPECT_EQ(PostedSeen, c.Pumped ? 1 : 0) << c.Statements << " " << c.FastMode << c.InCallback;
    MSG m;
    // Takes out a message that the run left in the queue. It is not dispatched, so CountingProc
    // does not see it, and it cannot be counted in the next case.
    while (PeekMessageA(&m, probe, 0, 0, PM_REMOVE)) {
    }
  }
  DestroyWindow(probe);
}

// The output function set below captures nothing, so it reaches the collected lines through this
// function's static vector.
std::vector<std::string>& DebugLines() {
  static std::vector<std::string> lines;
  return lines;
}

TEST_F(CodeExecTest, DebugModeTwoSendsEveryLineIndex) {
  // The output hook is global, so it is saved here and put back after the run.
  const auto savedSink = DebugLineOutput;
  DebugLineOutput = [](const char* line) { DebugLines().push_back(line); };
  DebugLines().clear();
  Settings.DebugMode = 2;
  // Lines: "$P-" (39), REM (39), DECLARE, LET, ProgEnd.
  RunSource({"REM nothing", "DECLARE a%", "a% = 1"});
  Settings.DebugMode = 0;
  DebugLineOutput = savedSink;
  EXPECT_EQ(DebugLines(), (std::vector<std::string>{"3", "4", "5"}));
}

}  // namespace
