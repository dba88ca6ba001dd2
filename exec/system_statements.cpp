// System statements that hand work to the operating system or report:
// RUN, SHELL, SLEEP, SETENV, FREEDLL, OUTP and OUTPB, ERROR, DEBUGOUT and
// LOGOUT.
#include <windows.h>

#include <string>

#include "builtins/dll_modules.h"
#include "core/settings.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/statement_state.h"
#include "core/system_text.h"
#include "core/text_helpers.h"
#include "exec/debug_output.h"

namespace {
std::string ReadText(TInterpretState& state, char terminator) {
  EvalParam(state.Params, terminator, EvalMode::Any);
  return SystemText(EvalResult.Text);
}

// The command runs as the program wrote it; a failed start is not reported.
void StartCommand(TInterpretState& state) {
  StatementHandled = true;
  const std::string command = ReadText(state, TermRest);
  WinExec(command.c_str(), SW_SHOWNORMAL);
}
}  // namespace

// RUN ends the program after starting the command; SHELL goes on.
void StmtRun(TInterpretState& state) {
  StartCommand(state);
  ProgramStopped = true;
}

void StmtShell(TInterpretState& state) { StartCommand(state); }

// No window messages are processed meanwhile.
void StmtSleep(TInterpretState& state) {
  StatementHandled = true;
  EvalParam(state.Params, TermRest, EvalMode::Any);
  Sleep(static_cast<DWORD>(EvalResult.IntValue > 0 ? EvalResult.IntValue : 0));
}

// Programs started later inherit the variable.
void StmtSetEnv(TInterpretState& state) {
  StatementHandled = true;
  const std::string name = ReadText(state, ',');
  const std::string value = ReadText(state, ')');
  SetEnvironmentVariableA(name.c_str(), value.c_str());
}

void StmtFreeDll(TInterpretState& state) {
  StatementHandled = true;
  bool last = false;
  while (!last) {
    last = PosTopLevel(',', StatementArgs) == 0;
    EvalParam(state.Params, last ? TermRest : ',', EvalMode::Any);
    // The registry resolves a handle kept in a 32-bit variable to the full
    // one and drops its reference; 0 and failures are ignored.
    FreeDll(EvalResult.Int64Value);
  }
}

// Port output is not possible for a program; both values are evaluated.
void StmtOutp(TInterpretState& state) {
  StatementHandled = true;
  EvalParam(state.Params, ',', EvalMode::Any);
  EvalParam(state.Params, TermRest, EvalMode::Any);
}

void StmtOutpB(TInterpretState& state) { StmtOutp(state); }

// ERROR number [, text]: the program's own error, reported by the error level.
void StmtError(TInterpretState& state) {
  StatementHandled = true;
  const bool withText = PosTopLevel(',', StatementArgs) > 0;
  EvalParam(state.Params, withText ? ',' : TermRest, EvalMode::Any);
  const int32_t number = EvalResult.IntValue;
  const std::string text = withText ? ReadText(state, TermRest) : std::string();
  RaiseError(number, text);
}

void StmtDebugOut(TInterpretState& state) {
  StatementHandled = true;
  EvalParam(state.Params, ',', EvalMode::Any);
  const int32_t level = EvalResult.IntValue;
  const std::string text = ReadText(state, TermRest);
  if (Settings.DebugMode >= level) SendDebugLine(text);
}

// A log file that cannot be opened for appending loses the line silently,
// as the LOGFILE lines of error reports do.
void StmtLogOut(TInterpretState& state) {
  StatementHandled = true;
  if (Settings.LogFile.empty()) return;
  AppendLogFileLine(ReadText(state, TermRest));
}
