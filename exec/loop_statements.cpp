// The condition loops WHILE, WHILENOT and REPEAT ... UNTIL, the loop ends
// WEND, ENDWHILE and ENDFOR, and BREAK and CONTINUE. A loop end jumps back to
// the head of the innermost loop, which decides whether another pass runs.
#include "core/activation.h"
#include "core/call_frames.h"
#include "core/codes/handlers.h"
#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/entry_points.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "exec/loop_stack.h"

namespace {


void ConditionHead(TInterpretState& state, bool wanted) {
  StatementHandled = true;
  const bool pass = EvalStatementCondition(state.Params) == wanted;
  OpenPlainLoop();
  if (pass) return;
  if (ScanToWhileEnd()) --LoopDepth;
}

// WEND, ENDWHILE, CONTINUE and ENDFOR: back to the innermost loop's head. A
// procedure reaches only the loops it opened itself.
void JumpBackToHead(int missingError) {
  StatementHandled = true;
  const bool noLoopHere =
      LoopDepth <= 0 ||
      (CallDepth > 0 && size_t(CallDepth) < CallStack.size() &&
       LoopDepth == CallStack[size_t(CallDepth)].LoopDepth);
  if (noLoopHere) {
    RaiseError(missingError, "");
    return;
  }
  SizeLoopArrays();
  const size_t d = size_t(LoopDepth);
  const int32_t head = LoopStartLines[d];
  LoopStack[d].ResumeLine = head;
  CurrentLine = head - 1;
  --LoopDepth;
}

}  // namespace

void StmtWhile(TInterpretState& state) { ConditionHead(state, true); }

void StmtWhileNot(TInterpretState& state) { ConditionHead(state, false); }

void StmtRepeat(TInterpretState&) {
  StatementHandled = true;
  OpenPlainLoop();
}

void StmtUntil(TInterpretState& state) {
  StatementHandled = true;
  if (LoopDepth <= 0) {
    RaiseError(Err::WhileMissing, "");
    return;
  }
  if (!EvalStatementCondition(state.Params)) {
    SizeLoopArrays();
    CurrentLine = LoopStartLines[size_t(LoopDepth)] - 1;
  }
  --LoopDepth;
}

void StmtBreak(TInterpretState&) {
  StatementHandled = true;
  if (LoopDepth <= 0) {
    RaiseError(Err::LoopMissing, "");
    return;
  }
  const bool found = ForwardScan(BREAK_SCAN, Err::LoopEndMissing, ScanStop::AfterPartner);
  SizeLoopArrays();
  LoopStack[size_t(LoopDepth)].Active = false;
  if (found) --LoopDepth;
}

void StmtWend(TInterpretState&) { JumpBackToHead(Err::WhileMissing); }

void StmtContinue(TInterpretState&) { JumpBackToHead(Err::LoopMissing); }

void StmtEndFor(TInterpretState&) { JumpBackToHead(Err::ForMissing); }
