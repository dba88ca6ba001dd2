// The statements of compiled code that leave the flow of lines: the call of
// a user procedure, RETURN and ENDPROC, GOTO and GOSUB with their label
// search, and END.
#include "core/activation.h"
#include "core/call_frames.h"
#include "core/codes/code_names.h"
#include "core/compiled_code_file.h"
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
#include "core/variables.h"
#include "exec/control_state.h"
#include "exec/frame_return.h"
#include "exec/program_setup.h"
#include "runtime/code_executor.h"
#include "runtime/code_program.h"
#include "runtime/code_statements.h"

namespace {

// Whether the statement has an argument text (more than a blank), also
// when its prepared line has not put the text into StatementArgs.
bool HasArgumentText() {
  const std::string& args = StatementPreparedArgs ? *StatementPreparedArgs : StatementArgs;
  return args.compare(" ") > 0;
}

// Moves CurrentLine to the label line, so the line after it runs next. Only
// label lines are searched: the text of any other line may begin with the
// same characters. A missing label is error 113.
bool JumpToLabel(const std::string& label) {
  if (const int32_t line = FindCodeHeadLine(THeadKind::CodeLabel, label, FetchProgramLine)) {
    CurrentLine = line;
    return true;
  }
  RaiseError(Err::LabelNotFound, label);
  return false;
}

// Finishes the undo of the current frame (of the given kind) as RETURN and
// ENDPROC do. Loops left open inside the procedure are marked ended, so their
// heads start afresh next time.
void FinishCodeFrameUndo(TInterpretState& state, int32_t kind) {
  for (size_t i = size_t(LoopDepth) + 1; i < LoopStack.size(); ++i) LoopStack[i].Active = false;
  FinishFrameUndo(state, kind);
}

}  // namespace

int32_t TakeLineTarget(bool remove) {
  if (StatementLineTarget >= 0) return StatementLineTarget;
  if (StatementArgs.size() < 4) StopDamagedProgram();
  const uint32_t target = DecodeTarget(StatementArgs, 0);
  if (!IsProgramLine(target)) StopDamagedProgram();
  if (remove) StatementArgs.erase(0, 4);
  return static_cast<int32_t>(target);
}

void CallCodeProc(TInterpretState& state) {
  StatementHandled = true;
  const int32_t head = TakeLineTarget(true);
  if (RefuseDeepCall()) return;
  PushProcFrame(0);
  CurrentLine = head;
  // All arguments are evaluated before the first slot is written, so an
  // argument that reads the parameters sees the caller's values.
  TArgumentSlots argumentSlots;
  TParStack& slots = *argumentSlots;
  LastItemFlag = StatementArgs.empty() ? 1 : 0;
  const int count = ReadArgumentItems(state.Params, slots);
  ParamCount = count;
  HandOverArguments(state.Params, slots, count);
}

void CodeReturn(TInterpretState& state) {
  RunReturn(state, HasArgumentText(), !StartProcName.empty(), FinishCodeFrameUndo);
}

void CodeEndProc(TInterpretState& state) {
  RunEndProc(state, !StartProcName.empty(), FinishCodeFrameUndo);
}

void CodeGoto(TInterpretState& state) { RunGoto(state, JumpToLabel); }

void CodeGosub(TInterpretState& state) { RunGosub(state, JumpToLabel); }

void CodeEnd(TInterpretState& state) {
  StatementHandled = true;
  ProgramStopped = true;
  int32_t exitCode = 0;
  if (HasArgumentText()) {
    EvalParam(state.Params, TermRest, EvalMode::Any);
    exitCode = EvalResult.IntValue;
  }
  EndProcessNow(exitCode);
}
