// Test fixture for the evaluator of compiled code: a source program is
// compiled by the compiler's own passes and its coded lines are loaded as the
// runtime holds them (the runtime's spelling and reports in use);
// empty variable tables, error level -3 (a test reads the pending error
// back) and default settings.
#pragma once
#include <string>

#include "coded_executor.h"
#include "compiler_fixture.h"
#include "core/head_lines.h"
#include "core/arrays.h"
#include "core/call_frames.h"
#include "core/evaluator.h"
#include "core/upcalls.h"
#include "core/operators.h"
#include "core/program_lines.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "runtime/coded_syntax.h"
#include "runtime/code_executor.h"
#include "runtime/code_functions.h"
#include "runtime/code_program.h"

class CodeEvalTest : public CompilerTest {
 protected:
  void SetUp() override {
    CompilerTest::SetUp();
    savedSettings_ = Settings;
    Settings = TSettings{};
    Settings.ErrorLevel = -3;
    ResetTables();
    OperatorTop = OperatorBase = 0;
    StatementKeyword.clear();
    CurrentStatementCode = 162;  // PRINT
    UseCodedExecutor(true);
  }
  void TearDown() override {
    UseCodedExecutor(false);
    CodeScrambled = false;
    ProgramLines.assign(1, std::string());
    LineDebugInfo.assign(1, Tdebuginfo{});
    LineCount = 0;
    NoteProgramLinesChanged();
    CurrentStatementCode = 0;
    ResetTables();
    Settings = savedSettings_;
    CompilerTest::TearDown();
  }

  static void ResetTables() { ResetVariableTables(); }

  // Compiles the source and loads its coded lines. Unprotected, program line
  // 1 is a "$P-" line; protected, the lines stay scrambled as the runtime
  // keeps them. Returns the number of program lines.
  int32_t Load(const std::string& source, bool protect = false) {
    UseCodedExecutor(false);  // the compiler reads source text
    const std::string file = CompileFile((protect ? "" : "$P-\r\n") + source);
    TCompiledCode code;
    EXPECT_EQ(ReadCompiledCode(file, 0, code), TCodeReadResult::Ok);
    ProgramLines.assign(1, std::string());
    for (const std::string& line : code.Lines) ProgramLines.push_back(line);
    LineCount = static_cast<int32_t>(ProgramLines.size()) - 1;
    LineDebugInfo.assign(ProgramLines.size(), Tdebuginfo{});
    CodeScrambled = code.Scrambled;
    DecodeProgramLines();
    UseCodedExecutor(true);
    return LineCount;
  }

  // The coded argument text of "PRINT expression" placed after the lines of
  // `program`, with the program loaded.
  std::string Coded(const std::string& expression, const std::string& program = "",
                    bool protect = false) {
    const std::string prefix = program.empty() ? std::string() : program + "\r\n";
    Load(prefix + "PRINT " + expression, protect);
    // The PRINT line is the last line before the appended "ProgEnd".
    return FetchProgramLine(LineCount - 1).substr(1);
  }

  // Evaluates coded text; the pending error is ErrorNumber afterwards.
  const TRPar& EvalCoded(const std::string& coded, char terminator = TermRest,
                         int mode = EvalMode::Any) {
    ErrorNumber = 0;
    StatementArgs = coded;
    literal_ = EvalParam(params_, terminator, mode);
    return EvalResult;
  }

  // Compiles expression (after `program`) and evaluates it.
  const TRPar& Eval(const std::string& expression, const std::string& program = "",
                    char terminator = TermRest, int mode = EvalMode::Any) {
    const std::string coded = Coded(expression, program);
    return EvalCoded(coded, terminator, mode);
  }

  TParStack params_;
  bool literal_ = false;

 private:
  TSettings savedSettings_;
};
