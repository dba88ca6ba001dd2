// PASSWORD [mode,] text: sets the program password with which PWD$ scrambles
// texts. This is obfuscation with a key built into the program, not
// encryption (see builtins/program_password.h).
#include "builtins/program_password.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/scrambler.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"

void StmtPassword(TInterpretState& state) {
  StatementHandled = true;
  int32_t mode = 0;
  if (PosTopLevel(',', StatementArgs) > 0) {
    EvalParam(state.Params, ',', EvalMode::Any);
    mode = EvalResult.IntValue;
  }
  EvalParam(state.Params, TermRest, EvalMode::Any);
  if (mode != 0 && mode != 1) {
    RaiseError(Err::BadFunctionValue, "");
    return;
  }
  ProgramPassword = ScrambleName(BuildProgramPassword(mode, EvalResult.Text));
}
