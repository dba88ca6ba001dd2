// Test fixture for the function dispatcher, the system variables and the
// procedure calls: the evaluator fixture with the real dispatchers installed
// and a small program loaded as the program lines.
#pragma once
#include <initializer_list>
#include <string>

#include "core/error_context.h"
#include "core/function_dispatch.h"
#include "core/head_lines.h"
#include "core/procedures.h"
#include "core/program_lines.h"
#include "core/upcalls.h"
#include "eval_fixture.h"
#include "exec/control_state.h"
#include "exec/source_reader.h"
#include "exec/upcall_setup.h"

class DispatchTest : public EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    InstallUpcalls();
    ResetControlState();
    ProgramStopped = false;
    ErrorProcRunning = false;
    ErrorProcLine = 0;
    CurrentLine = 0;
    Load({});
  }
  void TearDown() override {
    Load({});
    EvalTest::TearDown();
    Upcalls.CallFunction = DefaultCallFunction;
    Upcalls.GetSystemVar = DefaultGetSystemVar;
  }

  // One expression and what it gives: the text form of the result (not
  // compared when null), its value type (not compared when 0) and the
  // pending error.
  struct FunctionCase {
    const char* Expression;
    const char* Text;
    uint8_t Type;
    int32_t Error = 0;
  };
  void CheckCases(std::initializer_list<FunctionCase> cases) {
    for (const FunctionCase& c : cases) {
      SCOPED_TRACE(c.Expression);
      const TRPar& r = Eval(c.Expression);
      EXPECT_EQ(ErrorNumber, c.Error);
      if (c.Text) {
        EXPECT_EQ(r.Text, c.Text);
      }
      if (c.Type) {
        EXPECT_EQ(r.ValueType, c.Type);
      }
    }
    ErrorNumber = 0;
  }

  // The program lines 1.. as given (entry 0 stays empty).
  static void Load(std::initializer_list<const char*> lines) {
    ProgramLines.assign(1, std::string());
    LineDebugInfo.assign(1, Tdebuginfo{});
    for (const char* line : lines) {
      ProgramLines.emplace_back(line);
      const int32_t number = static_cast<int32_t>(LineDebugInfo.size());
      LineDebugInfo.push_back(Tdebuginfo{"test.tms", number, 0});
    }
    LineCount = static_cast<int32_t>(ProgramLines.size()) - 1;
    NoteProgramLinesChanged();
  }
};
