// The start of an activation as both executors make it, and the guard that
// gives a nested activation of source lines back the state of the statement
// it interrupted (the runtime's executor keeps its own, TCodeActivation).
// The activation loops themselves are the interpreter's
// (interpreter/activation_loop.cpp) and the runtime's
// (runtime/code_executor.cpp).
#include "exec/interpret.h"

#include <cstdint>
#include <exception>

#include "core/settings.h"
#include "core/activation.h"
#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/procedures.h"
#include "core/reused_blocks.h"
#include "core/short_text_copy.h"
#include "core/program_lines.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/upcalls.h"
#include "core/variables.h"
#include "exec/builtin_structures.h"
#include "exec/control_state.h"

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
  // The context of the interrupted statement: its line's own text when it
  // stood for it (no copy), else a copy of ErrorContext.
  const std::string* StatementContext = nullptr;
  std::string ErrorContext;
  std::string CurrentSourceFile;
  std::string CurrentStatementText;
};

// Saves the statement state at the entry of an activation and restores it
// when the activation ends, also when an exception leaves it.
class TActivationGuard {
 public:
  TActivationGuard() {
    ++InterpretNesting;
    TSavedStatement& s = *saved_;
    s.CurrentLine = CurrentLine;
    s.ParamCount = ParamCount;
    s.IfDepth = IfDepth;
    s.SelectDepth = SelectDepth;
    s.ArrayAssignIndex = ArrayAssignIndex;
    s.LastItemFlag = LastItemFlag;
    s.StatementHandled = StatementHandled;
    CopyShortText(s.StatementKeyword, StatementKeyword);
    CopyShortText(s.StatementArgs, StatementArgs);
    s.StatementContext = ErrorContext.empty() ? StatementContext : nullptr;
    if (!s.StatementContext) s.ErrorContext = ErrorContext;
    CopyShortText(s.CurrentSourceFile, CurrentSourceFile);
    CopyShortText(s.CurrentStatementText, CurrentStatementText);
  }
  ~TActivationGuard() {
    const TSavedStatement& s = *saved_;
    CurrentLine = s.CurrentLine;
    ParamCount = s.ParamCount;
    IfDepth = s.IfDepth;
    SelectDepth = s.SelectDepth;
    ArrayAssignIndex = s.ArrayAssignIndex;
    LastItemFlag = s.LastItemFlag;
    StatementHandled = s.StatementHandled;
    CopyShortText(StatementKeyword, s.StatementKeyword);
    CopyShortText(StatementArgs, s.StatementArgs);
    if (s.StatementContext) {
      ErrorContext.clear();
    } else {
      ErrorContext = s.ErrorContext;
    }
    StatementContext = s.StatementContext;
    CopyShortText(CurrentSourceFile, s.CurrentSourceFile);
    CopyShortText(CurrentStatementText, s.CurrentStatementText);
    --InterpretNesting;
  }
  TActivationGuard(const TActivationGuard&) = delete;
  TActivationGuard& operator=(const TActivationGuard&) = delete;

 private:
  // One record per nesting level, kept for reuse: after the first calls at a
  // level, saving and restoring copy into existing storage.
  TReusedBlock<TSavedStatement> saved_;
};

// A C++ exception that no statement caught ends the program as a fatal
// error: reported with its text at error level 0, so the box is shown and
// the process ends with exit code 2.
void ReportStrayException(const char* what) {
  Settings.ErrorLevel = 0;
  RaiseError(Err::ProgramAborted, what ? what : "");
}

}  // namespace

bool StartActivation(TInterpretState& state, int32_t startLine, bool outermost,
                     TActivationRunner run) {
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

bool InterpretIn(TInterpretState& state, int32_t startLine) {
  TActivationGuard guard;
  if (Upcalls.RunSourceActivation) return Upcalls.RunSourceActivation(state, startLine);
  return ProgramStopped;
}

bool Interpret(const TParStack& params, int32_t startLine) {
  TReusedBlock<TInterpretState> block;
  block->Params = params;
  block->ValueTextsToCaller = false;
  return InterpretIn(*block, startLine);
}
