// The block conditionals IF, IFNOT, ELSEIF, ELSE and ENDIF and the one-line
// conditionals CASE and CASENOT. A branch not taken scans forward for its
// partner statement, which then runs and decides for itself.
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/entry_points.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "exec/block_scan.h"
#include "exec/control_state.h"

namespace {


void OpenIfBlock(TInterpretState& state, bool wanted) {
  ++IfDepth;
  IfBranchTaken.resize(size_t(IfDepth) + 1);
  IfBranchTaken[size_t(IfDepth)] = 1;
  StatementHandled = true;
  if (EvalStatementCondition(state.Params) == wanted) return;
  // The condition may have run code that moved the table; the entry is read
  // anew.
  if (size_t(IfDepth) < IfBranchTaken.size()) IfBranchTaken[size_t(IfDepth)] = 0;
  ForwardScan(IF_SCAN, Err::EndifOrElseMissing);
}

// ELSEIF and ELSE need an open block; without one they are error 126.
bool IfBlockOpen() {
  if (IfDepth > 0 && size_t(IfDepth) < IfBranchTaken.size()) return true;
  RaiseError(Err::IfMissing, "");
  return false;
}

void SkipNextLineUnless(TInterpretState& state, bool wanted) {
  StatementHandled = true;
  if (EvalStatementCondition(state.Params) != wanted) ++CurrentLine;
}

}  // namespace

void StmtIf(TInterpretState& state) { OpenIfBlock(state, true); }

void StmtIfNot(TInterpretState& state) { OpenIfBlock(state, false); }

void StmtElseIf(TInterpretState& state) {
  StatementHandled = true;
  if (!IfBlockOpen()) return;
  if (!IfBranchTaken[size_t(IfDepth)]) {
    if (EvalStatementCondition(state.Params)) {
      if (size_t(IfDepth) < IfBranchTaken.size()) IfBranchTaken[size_t(IfDepth)] = 1;
      return;
    }
  }
  ForwardScan(IF_SCAN, Err::EndifOrElseMissing);
}

void StmtElse(TInterpretState&) {
  StatementHandled = true;
  if (!IfBlockOpen()) return;
  if (!IfBranchTaken[size_t(IfDepth)]) {
    IfBranchTaken[size_t(IfDepth)] = 1;
    return;
  }
  ForwardScan(ELSE_SCAN, Err::EndifMissing);
}

void StmtEndIf(TInterpretState&) {
  StatementHandled = true;
  if (IfDepth > 0) {
    --IfDepth;
    return;
  }
  RaiseError(Err::IfMissing, "");
}

void StmtCase(TInterpretState& state) { SkipNextLineUnless(state, true); }

void StmtCaseNot(TInterpretState& state) { SkipNextLineUnless(state, false); }
