// The loop stack's levels, end scans and counting arguments.
#include "exec/loop_stack.h"

#include "core/call_frames.h"
#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/entry_points.h"
#include "core/message_table.h"
#include "core/procedures.h"
#include "core/settings.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "exec/debug_output.h"
#include "gui/window_capture.h"

void ResizeLoopArrays() {
  const size_t n = size_t(LoopDepth) + 1;
  LoopStack.resize(n);
  LoopStartLines.resize(n);
}

void RaiseLoopDepth() {
  ++LoopDepth;
  SizeLoopArrays();
}

void OpenPlainLoop() {
  RaiseLoopDepth();
  const size_t d = size_t(LoopDepth);
  LoopStartLines[d] = CurrentLine;
  LoopStack[d].Counter = LoopStack[d - 1].Counter;
  LoopStack[d].ResumeLine = 0;
}

bool EnterCountingHead() {
  RaiseLoopDepth();
  loopinfo& e = LoopStack[size_t(LoopDepth)];
  const bool resume = e.Active && e.ResumeLine == CurrentLine;
  e.ResumeLine = 0;
  return resume;
}

bool ScanToWhileEnd() { return ForwardScan(WHILE_SCAN, Err::EndwhileMissing, ScanStop::AfterPartner); }

bool ScanToForEnd() { return ForwardScan(FOR_SCAN, Err::EndforMissing, ScanStop::AfterPartner); }

void ReadCountingArgs(const TParStack& params, int32_t& from, int32_t& to, int32_t& step) {
  from = 1;
  step = 1;
  int commas = 0;
  for (std::string rest = StatementArgs; commas < 2; ++commas) {
    const int comma = PosTopLevel(',', rest);
    if (comma == 0) break;
    rest.erase(0, size_t(comma));
  }
  if (commas == 0) {
    EvalParam(params, TermRest, EvalMode::Any);
    to = EvalResult.IntValue;
    return;
  }
  EvalParam(params, ',', EvalMode::Any);
  from = EvalResult.IntValue;
  if (commas == 1) {
    EvalParam(params, TermRest, EvalMode::Any);
    to = EvalResult.IntValue;
    return;
  }
  EvalParam(params, ',', EvalMode::Any);
  to = EvalResult.IntValue;
  EvalParam(params, TermRest, EvalMode::Any);
  step = EvalResult.IntValue;
}

namespace {

// Whether a counting head may be passed at once by a loop end that runs
// from its line's form: nothing would come between the loop end and the
// head (trace output, the about box, the error procedure), which may change
// while a program runs.
bool HeadMayRunAtOnce() {
  if (TraceEnabled || Settings.DebugMode == 2 || LastMenuItem == 255) return false;
  return ErrorProcRunning || !Settings.OnError || ErrorNumber <= 0;
}

// Whether e is a FOR entry (a loop variable, no hash walk; a step of 0 is
// left to the head) whose next pass runs: next is then the counter after
// the step.
bool NextCountingPass(const loopinfo& e, int32_t& next) {
  if (!e.Active || e.LoopVar <= 0 || e.HashArray != 0 || e.Step == 0) return false;
  next = WrapAdd(e.Counter, e.Step);
  return CountingPassRuns(next, e.End, e.Step);
}

// The pass a counting head makes on resuming: the counter steps to next,
// the loop variable is written and CurrentLine stands on the head.
void MakeCountingPass(loopinfo& e, int32_t head, int32_t next) {
  CurrentLine = head;
  e.ResumeLine = 0;
  e.Counter = next;
  WriteLoopVariable(e.LoopVar, next);
}

}  // namespace

bool RunCountingHeadAtOnce() {
  if (!HeadMayRunAtOnce()) return false;
  const size_t d = size_t(LoopDepth) + 1;
  if (d >= LoopStack.size() || d >= LoopStartLines.size()) return false;
  loopinfo& e = LoopStack[d];
  // A counting loop whose head is the line execution goes back to, and
  // whose head does not end it.
  int32_t next = 0;
  if (e.ResumeLine != CurrentLine + 1 || LoopStartLines[d] != e.ResumeLine ||
      !NextCountingPass(e, next))
    return false;
  ++LoopDepth;
  MakeCountingPass(e, e.ResumeLine, next);
  return true;
}

bool PassCountingLoopOn() {
  if (!HeadMayRunAtOnce()) return false;
  // The loop end reaches only the loops of the running procedure.
  if (LoopDepth <= 0 || (CallDepth > 0 && size_t(CallDepth) < CallStack.size() &&
                         LoopDepth == CallStack[size_t(CallDepth)].LoopDepth))
    return false;
  // The loop arrays have the size the jump back would give them.
  const size_t d = size_t(LoopDepth);
  if (LoopStack.size() != d + 1 || LoopStartLines.size() != d + 1) return false;
  loopinfo& e = LoopStack[d];
  const int32_t head = LoopStartLines[d];
  // A head just after its own end runs as a statement.
  int32_t next = 0;
  if (head - 1 == CurrentLine || !NextCountingPass(e, next)) return false;
  MakeCountingPass(e, head, next);
  return true;
}
