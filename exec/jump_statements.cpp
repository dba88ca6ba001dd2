// The statements that move execution elsewhere or end it: GOTO and GOSUB
// with their labels, RETURN and ENDPROC, which undo a call frame, procedure
// heads met in the flow, END and PROGEND.
#include "core/activation.h"
#include "core/call_frames.h"
#include "core/codes/handlers.h"
#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/entry_points.h"
#include "core/head_lines.h"
#include "core/message_table.h"
#include "core/procedures.h"
#include "core/program_lines.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "exec/block_scan.h"
#include "exec/control_state.h"
#include "exec/frame_return.h"
#include "exec/program_setup.h"

namespace {

// Moves CurrentLine to the first line that begins with the label (upper-cased
// and ending with ":"), so the statement after it runs next. A missing label
// is error 113 reported at the jumping statement, which then stops there.
bool JumpToLabel(const std::string& label) {
  if (const int32_t line = FindHeadLine(THeadKind::Label, label)) {
    CurrentLine = line;
    return true;
  }
  RaiseError(Err::LabelNotFound, label);
  return false;
}

}  // namespace

void StmtGoto(TInterpretState& state) { RunGoto(state, JumpToLabel); }

void StmtGosub(TInterpretState& state) { RunGosub(state, JumpToLabel); }

void StmtReturn(TInterpretState& state) {
  // A RETURN that runs from its prepared form may have left its text out of
  // StatementArgs.
  const std::string& args = StatementPreparedArgs ? *StatementPreparedArgs : StatementArgs;
  RunReturn(state, !args.empty(), !StartProcName.empty(), FinishFrameUndo);
}

void StmtEndProc(TInterpretState& state) {
  RunEndProc(state, !StartProcName.empty(), FinishFrameUndo);
}

// Running into a procedure head passes over the whole procedure, nested
// procedures included, to the statement after its ENDPROC.
void StmtProcHead(TInterpretState&) {
  StatementHandled = true;
  if (ForwardScan(PROC_SCAN, Err::EndprocMissing)) ++CurrentLine;
}

void StmtEnd(TInterpretState& state) {
  StatementHandled = true;
  ProgramStopped = true;
  int32_t exitCode = 0;
  if (!StatementArgs.empty()) {
    EvalParam(state.Params, TermRest, EvalMode::Any);
    exitCode = EvalResult.IntValue;
  }
  EndProcessNow(exitCode);
}

void StmtProgEnd(TInterpretState&) {
  StatementHandled = true;
  ProgramStopped = true;
}
