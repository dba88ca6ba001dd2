// The start of an activation as both executors make it, and the entry of
// the interpreter's activations. The activation loops themselves are the
// interpreter's (interpreter/activation_loop.cpp) and the runtime's
// (runtime/code_executor.cpp); the state of the statement a nested run
// interrupts is kept by the call that starts it (core/statement_record.h).
#include "exec/interpret.h"

#include <cstdint>
#include <exception>

#include "core/settings.h"
#include "core/activation.h"
#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/reused_blocks.h"
#include "core/statement_state.h"
#include "core/upcalls.h"
#include "exec/builtin_structures.h"

int32_t InterpretNesting = 0;

namespace {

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
  // Counted also when an exception leaves the activation.
  struct TNesting {
    TNesting() { ++InterpretNesting; }
    ~TNesting() { --InterpretNesting; }
  } nesting;
  if (Upcalls.RunSourceActivation) return Upcalls.RunSourceActivation(state, startLine);
  return ProgramStopped;
}

bool Interpret(const TParStack& params, int32_t startLine) {
  TReusedBlock<TInterpretState> block;
  block->Params = params;
  block->ValueTextsToCaller = false;
  return InterpretIn(*block, startLine);
}
