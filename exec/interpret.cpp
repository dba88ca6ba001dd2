// The statement executor: the activation loop, the run of one statement with
// its fall-backs, message pumping and error-handler entry, and the guard that
// gives a nested activation back the state of the statement it interrupted.
#include "exec/interpret.h"

#include <windows.h>

#include <cstdint>
#include <deque>
#include <exception>

#include "core/settings.h"
#include "core/activation.h"
#include "core/call_forms.h"
#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/procedures.h"
#include "core/reused_blocks.h"
#include "core/program_lines.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/upcalls.h"
#include "core/variables.h"
#include "exec/builtin_structures.h"
#include "exec/control_state.h"
#include "interpreter/keyword_dispatch.h"
#include "interpreter/prepared_lines.h"
#include "exec/split_statement.h"
#include "exec/debug_output.h"
#include "gui/subclass_state.h"
#include "gui/message_pump.h"

std::string CurrentStatementText;
int32_t InterpretNesting = 0;

namespace {

// What an activation gives back to the statement it interrupted.
struct TSavedStatement {
  int32_t CurrentLine = 0;
  int32_t ParamCount = 0;
  int32_t IfDepth = 0;
  int32_t SelectDepth = 0;
  int32_t ArrayAssignIndex = 0;
  uint8_t LastItemFlag = 0;
  bool StatementHandled = false;
  std::string StatementKeyword;
  std::string StatementArgs;
  std::string ErrorContext;
  std::string CurrentSourceFile;
  std::string CurrentStatementText;
};

// One record per nesting level, kept for reuse: after the first calls at a
// level, saving and restoring copy into existing storage.
std::deque<TSavedStatement> SavedStatements;

// Saves the statement state at the entry of an activation and restores it
// when the activation ends, also when an exception leaves it.
class TActivationGuard {
 public:
  TActivationGuard() : level_(InterpretNesting++) {
    if (SavedStatements.size() <= size_t(level_)) SavedStatements.resize(size_t(level_) + 1);
    TSavedStatement& s = SavedStatements[size_t(level_)];
    s.CurrentLine = CurrentLine;
    s.ParamCount = ParamCount;
    s.IfDepth = IfDepth;
    s.SelectDepth = SelectDepth;
    s.ArrayAssignIndex = ArrayAssignIndex;
    s.LastItemFlag = LastItemFlag;
    s.StatementHandled = StatementHandled;
    s.StatementKeyword = StatementKeyword;
    s.StatementArgs = StatementArgs;
    s.ErrorContext = CurrentErrorContext();
    s.CurrentSourceFile = CurrentSourceFile;
    s.CurrentStatementText = CurrentStatementText;
  }
  ~TActivationGuard() {
    const TSavedStatement& s = SavedStatements[size_t(level_)];
    CurrentLine = s.CurrentLine;
    ParamCount = s.ParamCount;
    IfDepth = s.IfDepth;
    SelectDepth = s.SelectDepth;
    ArrayAssignIndex = s.ArrayAssignIndex;
    LastItemFlag = s.LastItemFlag;
    StatementHandled = s.StatementHandled;
    StatementKeyword = s.StatementKeyword;
    StatementArgs = s.StatementArgs;
    ErrorContext = s.ErrorContext;
    StatementContext = nullptr;
    CurrentSourceFile = s.CurrentSourceFile;
    CurrentStatementText = s.CurrentStatementText;
    --InterpretNesting;
  }
  TActivationGuard(const TActivationGuard&) = delete;
  TActivationGuard& operator=(const TActivationGuard&) = delete;

 private:
  int32_t level_;
};

// Step 7: a statement that nothing took is a procedure call, a function
// call written with a blank before its bracket, or unknown.
void RunFallbacks(TInterpretState& state) {
  CallProc(state);
  if (StatementHandled) return;
  std::string joined = StatementKeyword + StatementArgs;
  if (IsFunctionCall(joined)) {
    StatementArgs.swap(joined);
    EvalParam(state.Params, TermRest, EvalMode::Any);
    StatementHandled = true;
    return;
  }
  RaiseError(Err::UnknownStatement, StatementKeyword);
}

void RunStatement(TInterpretState& state) {
  ++CurrentLine;
  const TPreparedLine& line = PreparedLine(CurrentLine);
  if (line.HasPosition) {
    // Mostly the file of the line before.
    if (!SameText(CurrentSourceFile, line.FileName)) CurrentSourceFile.assign(line.FileName);
    // The line keeps its context: it stands for ErrorContext until the next
    // statement.
    ErrorContext.clear();
    StatementContext = &line.Context;
  } else {
    BuildErrorContext(ErrorContext, CurrentSourceFile, 0, line.Text.data(), line.Text.size());
    StatementContext = nullptr;
  }

  StatementHandled = false;
  StatementArgs.assign(line.Args);
  StatementKeyword.assign(line.Keyword);
  // Only the trace output reads the statement text, and only in the trace
  // step of this same statement.
  if (TraceEnabled || Settings.DebugMode == 2) CurrentStatementText.assign(line.Text);
  if (line.BracketFault != 0) CheckBrackets(StatementArgs);

  if (line.Direct) DispatchPrepared(state, line);
  else DispatchStatement(state);
  if (ProgramStopped || state.LeaveActivation) return;

  if (!StatementHandled) RunFallbacks(state);
  if (!Settings.FastMode && SubclassDepth == 0) PumpMessagesOncePerTick();
  if (!ErrorProcRunning && Settings.OnError && ErrorNumber > 0) EnterErrorProc(state);
}

void RunActivation(TInterpretState& state) {
  while (CurrentLine < LineCount && !ProgramStopped && !state.LeaveActivation) RunStatement(state);
}

// A C++ exception that no statement caught ends the program as a fatal
// error: reported with its text at error level 0, so the box is shown and
// the process ends with exit code 2.
void ReportStrayException(const char* what) {
  Settings.ErrorLevel = 0;
  RaiseError(Err::ProgramAborted, what ? what : "");
}

}  // namespace

bool StartActivation(const TParStack& params, int32_t startLine, bool outermost,
                     TActivationRunner run) {
  TReusedBlock<TInterpretState> block;
  TInterpretState& state = *block;
  state.Params = params;
  state.LeaveActivation = false;
  CurrentLine = startLine;
  ProgramStopped = false;
  RegisterBuiltinStructures();
  if (!outermost) {
    run(state);
    return ProgramStopped;
  }
  try {
    run(state);
  } catch (const std::exception& e) {
    ReportStrayException(e.what());
  } catch (...) {
    ReportStrayException("");
  }
  return ProgramStopped;
}

bool Interpret(const TParStack& params, int32_t startLine) {
  TActivationGuard guard;
  if (Upcalls.RunCodeActivation) return Upcalls.RunCodeActivation(params, startLine);
  const bool outermost = InterpretNesting <= 1;
  if (outermost) ForgetPreparedLines();
  return StartActivation(params, startLine, outermost, RunActivation);
}
