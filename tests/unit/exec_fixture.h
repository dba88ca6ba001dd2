// Test fixture for the statement executor: a program given as lines is
// loaded as the source reader would store it and run by Interpret at error
// level -3 with empty tables, so the first error is only recorded and read
// back with its line, and the variables are read back after the run.
#pragma once
#include <string>
#include <vector>

#include "core/head_lines.h"
#include "core/program_lines.h"
#include "eval_fixture.h"
#include "exec/control_state.h"
#include "exec/interpret.h"

class ExecTest : public EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    Settings.FastMode = true;
    ResetControlState();
  }
  void TearDown() override {
    ResetControlState();
    ProgramLines.assign(1, std::string());
    LineDebugInfo.assign(1, Tdebuginfo{});
    LineCount = 0;
    NoteProgramLinesChanged();
    EvalTest::TearDown();
  }

  // Runs the program from its first line; the error recorded first is in
  // ErrorNumber and ErrorText, its source line in ErrorLine. The variables
  // of an earlier run stay when keepVariables is set.
  void RunProgram(const std::vector<std::string>& lines, bool keepVariables = false) {
    if (!keepVariables) ResetTables();
    ProgramLines.assign(1, std::string());
    LineDebugInfo.assign(1, Tdebuginfo{});
    for (size_t i = 0; i < lines.size(); ++i) {
      ProgramLines.push_back(lines[i]);
      LineDebugInfo.push_back(Tdebuginfo{"test.tms", int32_t(i + 1), 0});
    }
    LineCount = int32_t(lines.size());
    NoteProgramLinesChanged();
    ResetControlState();
    ErrorNumber = 0;
    ErrorText.clear();
    ErrorLine = 0;
    TParStack params;
    Interpret(params, 0);
  }

  // The value of an expression after the run, as text.
  std::string Value(const std::string& expression) {
    const int32_t pending = ErrorNumber;
    const std::string text = Eval(expression).Text;
    ErrorNumber = pending;
    return text;
  }
};
