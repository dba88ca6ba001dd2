// SELECT, CASEOF, OTHERWISE and ENDSELECT. SELECT keeps its value in all the
// forms the comparisons need; a CASEOF compares it with each item of its
// list, optionally under a relational operator written before the item.
#include <cstring>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/eval_scratch.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/variables.h"
#include "exec/block_scan.h"
#include "exec/control_state.h"
#include "exec/select_value.h"

namespace {

enum class Relation : uint8_t { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual, None };

bool IsRelationChar(char c) { return c == '<' || c == '=' || c == '>'; }

// Takes a relational operator of one or two characters off the front of
// StatementArgs; "=" when none is written.
Relation TakeRelation() {
  std::string& args = StatementArgs;
  TrimInPlace(args);
  if (args.empty() || !IsRelationChar(args[0])) return Relation::Equal;
  char op[2] = {args[0], 0};
  size_t n = 1;
  if (args.size() > 1 && IsRelationChar(args[1])) op[n++] = args[1];
  args.erase(0, n);
  TrimInPlace(args);
  if (n == 1) return op[0] == '=' ? Relation::Equal : op[0] == '<' ? Relation::Less : Relation::Greater;
  if (op[0] == '<' && op[1] == '>') return Relation::NotEqual;
  if (op[0] == '<' && op[1] == '=') return Relation::LessEqual;
  if (op[0] == '>' && op[1] == '=') return Relation::GreaterEqual;
  return Relation::None;
}

// -1, 0 or 1 as a is less than, equal to or greater than b.
template <class T>
int Compare(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

bool Holds(Relation r, int order) {
  switch (r) {
    case Relation::Equal: return order == 0;
    case Relation::NotEqual: return order != 0;
    case Relation::Less: return order < 0;
    case Relation::Greater: return order > 0;
    case Relation::LessEqual: return order <= 0;
    case Relation::GreaterEqual: return order >= 0;
    default: return false;
  }
}

// NaN compares as unordered: only "<>" holds.
bool HoldsFloat(Relation r, double a, double b) {
  if (a != a || b != b) return r == Relation::NotEqual;
  return Holds(r, Compare(a, b));
}

// Whether (SELECT value) relation (item in EvalResult) holds.
bool ItemMatches(Relation r) {
  const size_t d = size_t(SelectDepth);
  const TRPar& item = EvalResult;
  switch (SelectType[d]) {
    case VT_STRING: {
      const int c = SelectText[d].compare(item.Text);
      return Holds(r, c < 0 ? -1 : (c > 0 ? 1 : 0));
    }
    case VT_FLOAT: return HoldsFloat(r, SelectFloat[d], item.FloatValue);
    case VT_SINGLE: return HoldsFloat(r, SelectFloat[d], double(item.SingleValue));
    case VT_INT:
    case VT_LONG: return Holds(r, Compare<int64_t>(SelectInt[d], item.IntValue));
    case VT_INT64: return Holds(r, Compare<int64_t>(SelectInt[d], item.Int64Value));
    default: return false;
  }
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
    const Relation r = TakeRelation();
    EvalParam(state.Params, TermListItem, EvalMode::Any);
    if (size_t(SelectDepth) < SelectType.size() && ItemMatches(r)) matched = true;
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
