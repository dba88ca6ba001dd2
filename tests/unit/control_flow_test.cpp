// Unit tests of the conditionals and loops run by Interpret: every IF and
// SELECT form, the loop forms with their counters, BREAK and CONTINUE, and
// the errors of unmatched block statements with their lines.
#include <gtest/gtest.h>

#include "core/message_table.h"
#include "exec_fixture.h"

namespace {

TEST_F(ExecTest, IfElseIfElse) {
  const struct {
    const char* First;
    const char* Second;
    // Letter of the one branch that may run. The "." added after ENDIF shows that execution goes
    // on behind the block.
    const char* Taken;
  } cases[] = {
      {"IF 0", "ELSEIF 1", "B"},
      {"IF 1", "ELSEIF 1/0", "A"},  // a taken IF leaves the ELSEIF unevaluated
      {"IF 0", "ELSEIF 0", "C"},
      {"IFNOT 0", "ELSEIF 1", "A"},
      {"IFNOT 1", "ELSEIF 0", "C"},
  };
  for (const auto& c : cases) {
    RunProgram({"DECLARE s$", c.First, "s$ = s$ + \"A\"", c.Second, "s$ = s$ + \"B\"", "ELSE",
                "s$ = s$ + \"C\"", "ENDIF", "s$ = s$ + \".\""});
    EXPECT_EQ(ErrorNumber, 0) << c.First << " " << c.Second;
    EXPECT_EQ(Value("s$"), std::string(c.Taken) + ".") << c.First << " " << c.Second;
  }
}

TEST_F(ExecTest, SkippedBlocksArePassedOverWhole) {
  // The search for the outer ELSE must pass over the inner IF with its own ELSE and ENDIF.
  // ELSEVAL% only begins with the letters ELSE and must not be taken for that statement; it stays
  // 0 because its line is skipped.
  RunProgram({"DECLARE s$, elseval%", "IF 0", "  IF 1", "    s$ = \"inner\"", "  ELSE",
              "    s$ = \"inner else\"", "  ENDIF", "  ELSEVAL% = 1", "  s$ = s$ + \"x\"", "ELSE",
              "  s$ = s$ + \"outer else\"", "ENDIF"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(Value("s$"), "outer else");
  EXPECT_EQ(Value("elseval%"), "0");
}

TEST_F(ExecTest, CaseSkipsTheNextLine) {
  RunProgram({"DECLARE a%, b%, c%, d%", "CASE 0", "a% = 1", "CASENOT 0", "b% = 1", "CASE 1", "c% = 1",
              "CASENOT 1", "d% = 1"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  // The digits stand for a% to d%: CASE runs the next line when its condition is true, CASENOT
  // when it is false, so only b% and c% are set.
  EXPECT_EQ(Value("a%") + Value("b%") + Value("c%") + Value("d%"), "0110");
}

TEST_F(ExecTest, UnmatchedBlockStatements) {
  // A false IF looks for ELSE or ENDIF, but after a taken branch has reached ELSE only ENDIF will
  // do, hence the two different errors. SELECT makes the same distinction with OTHERWISE and
  // ENDSELECT.
  const struct {
    std::vector<std::string> Lines;
    int Error;
    // Expected line, counted from 1. A stray statement is reported where it stands, a missing end
    // at the last line of the program, where the search ran out. The step 0 of WHILELOOP is
    // reported at the loop's head.
    int Line;
  } cases[] = {
      {{"REM", "ENDIF"}, Err::IfMissing, 2},
      {{"ELSE"}, Err::IfMissing, 1},
      {{"REM", "ELSEIF 1"}, Err::IfMissing, 2},
      {{"IF 0", "REM"}, Err::EndifOrElseMissing, 2},
      {{"IF 1", "ELSE", "REM"}, Err::EndifMissing, 3},
      {{"CASEOF 1"}, Err::SelectMissing, 1},
      {{"OTHERWISE"}, Err::SelectMissing, 1},
      {{"REM", "ENDSELECT"}, Err::SelectMissing, 2},
      {{"SELECT 1", "CASEOF 2"}, Err::EndselectOrOtherwiseMissing, 2},
      {{"SELECT 1", "CASEOF 1", "OTHERWISE"}, Err::EndselectMissing, 3},
      {{"WEND"}, Err::WhileMissing, 1},
      {{"UNTIL 1"}, Err::WhileMissing, 1},
      {{"ENDFOR"}, Err::ForMissing, 1},
      {{"CONTINUE"}, Err::LoopMissing, 1},
      {{"BREAK"}, Err::LoopMissing, 1},
      {{"WHILE 1", "BREAK"}, Err::LoopEndMissing, 2},
      {{"WHILE 0", "REM"}, Err::EndwhileMissing, 2},
      {{"DECLARE i%", "FOR i%, 2, 1", "REM"}, Err::EndforMissing, 3},
      {{"WHILELOOP 1, 2, 0", "BREAK", "WEND"}, Err::BadWhileLoopParams, 1},
  };
  for (const auto& c : cases) {
    RunProgram(c.Lines);
    EXPECT_EQ(ErrorNumber, c.Error) << c.Lines.back();
    EXPECT_EQ(ErrorLine, c.Line) << c.Lines.back();
  }
}

TEST_F(ExecTest, SelectForms) {
  const struct {
    const char* Value;
    // Items separated by commas, of which one match is enough: ">=4, <3" fails for 3 because
    // neither part holds. An item is a value or a comparison with the SELECT value on its left.
    // Texts compare with regard to case, and 705032704, the low 32 bits of 5000000000, must not
    // match it.
    const char* Cases;
    const char* Taken;
  } cases[] = {
      {"3", "1, 2, 3", "1"},
      {"3", ">2", "1"},
      {"3", "<=3", "1"},
      {"3", "<>3", "O"},
      {"3", ">=4, <3", "O"},
      {"3", "4, =< 3", "O"},  // no such operator
      {"3", "4, =3", "1"},
      {"\"abc\"", "<\"abd\"", "1"},
      {"\"ab\"", "<\"abc\"", "1"},
      {"\"abc\"", "\"ABC\"", "O"},
      {"2.5", "> 2.4", "1"},
      {"5000000000", "5000000000", "1"},
      {"5000000000", "705032704", "O"},
  };
  for (const auto& c : cases) {
    // The same CASEOF stands twice, so a match must give "1" and not "12": after the first block
    // that was taken, the rest is skipped up to ENDSELECT.
    RunProgram({"DECLARE s$", std::string("SELECT ") + c.Value, std::string("CASEOF ") + c.Cases,
                "s$ = s$ + \"1\"", "CASEOF " + std::string(c.Cases), "s$ = s$ + \"2\"", "OTHERWISE",
                "s$ = s$ + \"O\"", "ENDSELECT"});
    EXPECT_EQ(ErrorNumber, 0) << c.Value << " " << c.Cases << ": " << ErrorText;
    EXPECT_EQ(Value("s$"), c.Taken) << c.Value << " " << c.Cases;
  }
}

TEST_F(ExecTest, CaseOfEvaluatesEveryItemAndNestedSelectsAreSkipped) {
  // The error of 1/0 is recorded, yet the matching block still runs. Its nested SELECT must not
  // disturb the outer one, whose CASEOF 2 would otherwise store "no".
  RunProgram({"DECLARE s$", "SELECT 1", "CASEOF 1, 1/0", "  SELECT 2", "  CASEOF 2",
              "    s$ = \"inner\"", "  ENDSELECT", "CASEOF 2", "  s$ = \"no\"", "ENDSELECT"});
  EXPECT_EQ(ErrorNumber, Err::DivisionByZero);  // the item after the match was evaluated
  EXPECT_EQ(Value("s$"), "inner");
  // While the search passes over the block of CASEOF 1, the OTHERWISE of the nested SELECT must
  // not be taken for the outer one.
  RunProgram({"DECLARE s$", "SELECT 9", "CASEOF 1", "  SELECT 1", "  OTHERWISE", "  ENDSELECT",
              "OTHERWISE", "  s$ = \"outer\"", "ENDSELECT"});
  EXPECT_EQ(Value("s$"), "outer");
}

TEST_F(ExecTest, CountingLoops) {
  // The counter takes 10, 7, 4 and 1, which is four passes with the sum 22. The step to -2 ends
  // the loop, and the variable keeps that value.
  RunProgram({"DECLARE i%, n%, sum%", "FOR i%, 10, 1, -3", "n% = n% + 1", "sum% = sum% + i%",
              "ENDFOR"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(Value("n%") + "," + Value("sum%") + "," + Value("i%"), "4,22,-2");
  RunProgram({"DECLARE i%, n%", "FOR i%, 1, 3", "n% = n% + 1", "ENDFOR"});
  EXPECT_EQ(Value("n%") + "," + Value("i%"), "3,4");
  RunProgram({"DECLARE n%", "WHILELOOP 3", "n% = n% + 1", "WEND"});
  EXPECT_EQ(Value("n%"), "3");
  // Without a step the loop counts upward even when the start lies above the end, so the body does
  // not run at all.
  RunProgram({"DECLARE n%", "WHILELOOP 5, 1", "n% = n% + 1", "WEND"});
  EXPECT_EQ(Value("n%"), "0");
  // The passes are at 5, 3 and 1; the end value itself is included.
  RunProgram({"DECLARE n%", "WHILELOOP 5, 1, -2", "n% = n% + 1", "ENDWHILE"});
  EXPECT_EQ(Value("n%"), "3");
  RunProgram({"DECLARE q², n%", "FOR q², 5000000000, 5000000002", "n% = n% + 1", "ENDFOR"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;  // the bounds are taken as 32-bit values
}

TEST_F(ExecTest, NestedLoopsWriteTheirOwnVariables) {
  // The q² loop runs three times in each of the two outer passes, so n% is 6. Each variable ends
  // one step past its own bound, which shows that the inner loops do not write to the outer
  // counter.
  RunProgram({"DECLARE i%, j&, q², n%", "FOR i%, 1, 2", "  FOR q², 1, 3", "    n% = n% + 1",
              "  ENDFOR", "  FOR j&, 1, 2", "  ENDFOR", "ENDFOR"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(Value("n%") + "," + Value("i%") + "," + Value("q²") + "," + Value("j&"), "6,3,4,3");
}

TEST_F(ExecTest, ConditionLoops) {
  RunProgram({"DECLARE n%", "WHILE n% < 4", "n% = n% + 1", "WEND"});
  EXPECT_EQ(Value("n%"), "4");
  RunProgram({"DECLARE n%", "WHILENOT n% = 2", "n% = n% + 1", "ENDWHILE"});
  EXPECT_EQ(Value("n%"), "2");
  // The condition stands at the end, so the body runs once even though UNTIL is true at once.
  RunProgram({"DECLARE n%", "REPEAT", "n% = n% + 1", "UNTIL 1"});
  EXPECT_EQ(Value("n%"), "1");
  RunProgram({"DECLARE n%", "REPEAT", "n% = n% + 1", "UNTIL n% >= 5"});
  EXPECT_EQ(Value("n%"), "5");
  // Skipping the outer loop must count the inner WHILE and WEND as a pair. If it stopped at the
  // first WEND, n% = 9 would run.
  RunProgram({"DECLARE n%", "WHILE 0", "  WHILE 1", "  WEND", "  n% = 9", "WEND", "n% = n% + 1"});
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(Value("n%"), "1");
}

TEST_F(ExecTest, BreakAndContinue) {
  // BREAK stands inside an open IF, so leaving the loop must also leave that block. The result
  // "31" is n% = 3 followed by m% = 1.
  RunProgram({"DECLARE n%, m%", "REPEAT", "n% = n% + 1", "IF n% = 3", "BREAK", "ENDIF", "UNTIL 0",
              "m% = 1"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(Value("n%") + Value("m%"), "31");
  // BREAK out of an inner loop leaves the outer one running.
  RunProgram({"DECLARE i%, j%, n%", "FOR i%, 1, 3", "  FOR j%, 1, 10", "    IF j% = 2", "      BREAK",
              "    ENDIF", "    n% = n% + 1", "  ENDFOR", "ENDFOR"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  // Each outer pass adds one to n% before j% reaches 2. BREAK leaves j% at 2, while i% runs on to
  // 4.
  EXPECT_EQ(Value("n%") + "," + Value("i%") + "," + Value("j%"), "3,4,2");
  // CONTINUE still moves the counter on: the odd values 1, 3 and 5 add up to 9, and i% ends at 6.
  RunProgram({"DECLARE i%, n%", "FOR i%, 1, 5", "  IF i% MOD 2 = 0", "    CONTINUE", "  ENDIF",
              "  n% = n% + i%", "ENDFOR"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(Value("n%") + "," + Value("i%"), "9,6");
  RunProgram({"DECLARE n%", "WHILELOOP 4", "  n% = n% + 1", "  BREAK", "WEND", "n% = n% * 10"});
  EXPECT_EQ(Value("n%"), "10");
  // A loop ended by BREAK starts anew when its head runs again.
  RunProgram({"DECLARE k%, n%", "WHILE k% < 2", "  k% = k% + 1", "  WHILELOOP 3", "    n% = n% + 1",
              "    BREAK", "  WEND", "WEND"});
  EXPECT_EQ(Value("n%"), "2");
}

TEST_F(ExecTest, LoopVariableErrors) {
  RunProgram({"DECLARE s$", "FOR s$, 1, 2", "ENDFOR"});
  EXPECT_EQ(ErrorNumber, Err::IntVarExpected);
  // The error text gives the variable name in capitals, although the program wrote it in small
  // letters.
  EXPECT_EQ(ErrorText, "S$");
  RunProgram({"FOR x%, 1, 2", "ENDFOR"});
  EXPECT_EQ(ErrorNumber, Err::VarNotDeclared);
  RunProgram({"DECLARE a%[2]", "FOREACH a%[], k$, v$", "ENDFOR"});
  EXPECT_EQ(ErrorNumber, Err::NoHashArray);
  RunProgram({"DECLARE HASH h[], k%, v$", "FOREACH h[], k%, v$", "ENDFOR"});
  EXPECT_EQ(ErrorNumber, Err::StringVarExpected);
  EXPECT_EQ(ErrorText, "K%");
}

TEST_F(ExecTest, ForEachFilterFollowsHashMode) {
  const struct {
    int Mode;
    // Entries visited, in order. Mode 0 compares the filter with the keys exactly, mode 1 ignores
    // case, and mode -1 disregards the filter and visits the whole table.
    const char* Seen;
  } cases[] = {{0, "ab=1 "}, {1, "ab=1 Ab=2 "}, {-1, "ab=1 Ab=2 b=3 "}};
  for (const auto& c : cases) {
    // The table is built in mode 0 each time, so that "ab" and "Ab" are separate entries and only
    // the loop itself depends on the mode under test.
    Settings.HashMode = 0;
    // The byte 0xFE separates key and value. The literals are split after it because the hex
    // escape would otherwise take in the following digit.
    RunProgram({"DECLARE k$, v$, s$", "VAR HASH g[] = \"ab\xFE" "1\", \"Ab\xFE" "2\", \"b\xFE" "3\""});
    Settings.HashMode = c.Mode;
    // This run uses the variables that the run before it declared and filled.
    RunProgram({"FOREACH g[\"ab\"], k$, v$", "s$ = s$ + k$ + \"=\" + v$ + \" \"", "ENDFOR"}, true);
    EXPECT_EQ(ErrorNumber, 0) << c.Mode << ": " << ErrorText;
    EXPECT_EQ(Value("s$"), c.Seen) << c.Mode;
  }
  // Settings are shared, so the mode is set back from -1. The loop over an empty table then skips
  // its body, which leaves n% at 2 instead of 3.
  Settings.HashMode = 0;
  RunProgram({"DECLARE HASH h[], k$, v$, n%", "FOREACH h[], k$, v$", "n% = 1", "ENDFOR",
              "n% = n% + 2"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(Value("n%"), "2");
}

}  // namespace
