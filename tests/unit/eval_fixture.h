// Test fixture for the evaluator, the variable tables and the declarations:
// empty tables, error level -3 (problems are only recorded, so a test reads
// the pending error back), default settings and hooks, and helpers that run
// an expression or a declaration statement on a text.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"
#include "core/arrays.h"
#include "core/call_frames.h"
#include "core/declarations.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/upcalls.h"
#include "core/operators.h"
#include "core/scrambler.h"
#include "core/statement_state.h"
#include "core/variables.h"

class EvalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Settings;
    Settings = TSettings{};
    Settings.ErrorLevel = -3;
    ResetTables();
    Upcalls.CallFunction = DefaultCallFunction;
    Upcalls.GetSystemVar = DefaultGetSystemVar;
    OperatorTop = OperatorBase = 0;
    StatementKeyword.clear();
    ErrorNumber = 0;
  }
  void TearDown() override {
    ResetTables();
    Settings = saved_;
    ErrorNumber = 0;
  }

  static void ResetTables() { ResetVariableTables(); }

  // Evaluates text; the pending error is ErrorNumber afterwards.
  const TRPar& Eval(const std::string& text, char terminator = TermRest,
                    int mode = EvalMode::Any) {
    ErrorNumber = 0;
    StatementArgs = text;
    literal_ = EvalParam(params_, terminator, mode);
    return EvalResult;
  }

  // Runs a statement handler on its argument text under its keyword.
  void Run(void (*handler)(const TParStack&), const char* keyword, const std::string& args) {
    ErrorNumber = 0;
    StatementKeyword = keyword;
    StatementArgs = args;
    StatementHandled = false;
    handler(params_);
    StatementKeyword.clear();
  }
  void Declare(const std::string& args) { Run(DeclareStatement, "DECLARE", args); }
  void Var(const std::string& args) { Run(VarStatement, "VAR", args); }

  // The simple variable of that name, newest first; nullptr when absent.
  static TVar* Variable(const std::string& upperName) {
    const int32_t i = FindVarNewest(ScrambleName(upperName));
    return i > 0 ? &VarTable[size_t(i)] : nullptr;
  }
  static TVarArr* Array(const std::string& upperName) {
    const int32_t i = FindArrayNewest(upperName);
    return i > 0 ? &ArrayTable[size_t(i)] : nullptr;
  }

  TParStack params_;
  bool literal_ = false;

 private:
  TSettings saved_;
};
