// SELECT, CASEOF, OTHERWISE and ENDSELECT. SELECT keeps its value in all the
// forms the comparisons need; a CASEOF compares it with each item of its
// list, optionally under a relational operator written before the item.
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/scratch.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/variables.h"
#include "exec/block_scan.h"
#include "exec/control_state.h"
#include "exec/select_value.h"

namespace {


// Takes a relational operator of one or two characters off the front of
// StatementArgs; "=" when none is written.
CaseRelation TakeRelation() {
  std::string& args = StatementArgs;
  TrimInPlace(args);
  size_t n = 0;
  while (n < 2 && n < args.size() && IsRelationChar(args[n])) ++n;
  const CaseRelation r = CaseRelationFromText(std::string_view(args).substr(0, n));
  if (n > 0) {
    args.erase(0, n);
    TrimInPlace(args);
  }
  return r;
}

void ResizeSelectArrays() {
  const size_t n = size_t(SelectDepth) + 1;
  CaseMatched.resize(n);
  SelectType.resize(n);
  SelectInt.resize(n);
  SelectText.resize(n);
  SelectFloat.resize(n);
}

bool SelectOpen() {
  if (SelectDepth > 0 && size_t(SelectDepth) < CaseMatched.size()) return true;
  RaiseError(Err::SelectMissing, "");
  return false;
}

}  // namespace

void StmtSelect(TInterpretState& state) {
  StatementHandled = true;
  ++SelectDepth;
  ResizeSelectArrays();
  const std::string argument = StatementArgs;  // as written, for error 216
  EvalParam(state.Params, TermRest, EvalMode::Any);
  // The value may have run code that moved the arrays.
  ResizeSelectArrays();
  RecordSelectValue(argument);
}

void StmtCaseOf(TInterpretState& state) {
  StatementHandled = true;
  if (!SelectOpen()) return;
  if (CaseMatched[size_t(SelectDepth)]) {
    ForwardScan(CASEOF_SCAN, Err::EndselectOrOtherwiseMissing);
    return;
  }
  bool matched = false;
  LastItemFlag = 0;
  while (!LastItemFlag && !StatementArgs.empty()) {
    const CaseRelation r = TakeRelation();
    EvalParam(state.Params, TermListItem, EvalMode::Any);
    if (size_t(SelectDepth) < SelectType.size() && CaseItemMatches(r)) matched = true;
  }
  if (matched) {
    CaseMatched[size_t(SelectDepth)] = 1;
    return;
  }
  ForwardScan(CASEOF_SCAN, Err::EndselectOrOtherwiseMissing);
}

void StmtOtherwise(TInterpretState&) {
  StatementHandled = true;
  if (!SelectOpen()) return;
  if (!CaseMatched[size_t(SelectDepth)]) {
    CaseMatched[size_t(SelectDepth)] = 1;
    return;
  }
  ForwardScan(OTHERWISE_SCAN, Err::EndselectMissing);
}

void StmtEndSelect(TInterpretState&) {
  StatementHandled = true;
  if (SelectDepth > 0) {
    --SelectDepth;
    return;
  }
  RaiseError(Err::SelectMissing, "");
}
