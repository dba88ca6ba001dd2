// LET read once and run from its reading: the target found, the value's
// prepared form run, the value stored as LET stores it.
#include "core/expr/let.h"

#include "core/area_assignment.h"
#include "core/arrays.h"
#include "core/expr/element_access.h"
#include "core/assignment.h"
#include "core/evaluator.h"
#include "core/expr/engine.h"
#include "core/expr/entry_points.h"
#include "core/expr/form.h"
#include "core/expr/scratch.h"
#include "core/scrambler.h"
#include "core/statement_state.h"
#include "core/value_text.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "core/variables.h"

using namespace PreparedEngine;

namespace {

// Whether the expression reads nothing but numbers and simple variables
// with operators that raise no error: evaluating it changes nothing a
// program can see, so it may run before the statement is given up.
bool IsQuiet(const TPreparedExpression& e) { return !e.ReadsElements && !e.MayRaise; }

// A string variable gets the value as a single list item: a value that
// begins with the variable's own long text only appends to it.
void AssignTextValue(const TPreparedLet& let, int32_t index, const TParStack& params) {
  StatementHandled = true;
  TSharedReadScope shared;
  LastItemFlag = 0;
  EvaluateTop(let.Value, params);
  // As a list item that ends the text leaves them.
  LastItemFlag = 1;
  char& delimiter = EvalResult.Delimiter;
  if (delimiter != ',' && delimiter != ';') delimiter = ' ';
  StatementArgs.clear();
  shared.Disarm();
  // The evaluation may have run code that added variables: the table is
  // read anew.
  TValueCell* cell = VarTable[size_t(index)].Cell;
  if (cell) StoreValueText(cell->Str, EvalResult);
}

}  // namespace

namespace {

// Whether a whole array, an operand read from its text or one after a
// stray operator stands anywhere in e.
bool HoldsFaultOrText(const TPreparedExpression& e) {
  for (const TPreparedOperand& op : e.Operands) {
    if (op.Kind == PreparedOperandKind::WholeArray || op.Kind == PreparedOperandKind::TextOperand ||
        op.StraysBefore > 0)
      return true;
    for (const TPreparedExpression& part : op.Parts)
      if (HoldsFaultOrText(part)) return true;
  }
  return false;
}

}  // namespace

void PrepareLet(TPreparedLet& let, const std::string& args, size_t equals,
                const TExpressionSyntax& syntax) {
  let = TPreparedLet{};
  if (equals == std::string::npos) return;
  std::string target(args, 0, equals);
  if (syntax.Blanks) TrimInPlace(target);
  if (target.empty()) return;
  if (target.back() == ']') {
    TPreparedOperand element;
    element.Written = target;
    if (!PrepareOperand(element, syntax, 0) || element.Kind != PreparedOperandKind::Element)
      return;
    for (const TPreparedExpression& index : element.Parts)
      if (!IsQuiet(index)) return;
    let.IsElement = true;
    let.Key = element.Key;
    let.Indexes = std::move(element.Parts);
    for (TPreparedExpression& index : let.Indexes) {
      ListNames(index);
      MarkShortcuts(index);
    }
  } else if (PrepareMemberTarget(let.Member, target)) {
    let.IsMember = true;
  } else if (PrepareElementMemberTarget(let.ElementMember, target, syntax)) {
    let.IsElementMember = true;
  } else {
    let.IsText = IsTextName(target);
    if (!let.IsText && !IsNumberName(target)) return;
    let.Key = target;
    UpcaseVarName(let.Key);
    ScrambleText(let.Key, NameScrambleKey);
  }
  PrepareExpression(let.Value, args.substr(equals + 1), syntax);
  // A whole array is no value to assign: the assignment reads it from the
  // text and reports it.
  let.Usable = let.Value.Usable;
  // An operator where an operand begins, or an operand read from its text,
  // is left to that reading too.
  if (HoldsFaultOrText(let.Value)) let.Usable = false;
  if (let.IsMember || let.IsElementMember) {
    let.ValueText = args.substr(equals + 1);
    if (syntax.Blanks) TrimInPlace(let.ValueText);
  }
  if (let.IsElementMember && let.Usable) {
    TElementMember& target = let.ElementMember;
    target.ValueReadsTarget = MarkTargetElementReads(target.Site, target.Subscripts.Parts, let.Value);
  }
}

bool RunPreparedLet(const TPreparedLet& let, const TParStack& params) {
  if (!let.Usable) return false;
  if (let.IsMember) return RunPreparedMemberLet(let.Member, let.Value, let.ValueText, params);
  if (let.IsElementMember)
    return RunPreparedElementMemberLet(let.ElementMember, let.Value, let.ValueText, params);
  if (let.IsText) {
    const int32_t index = FindVarRemembered(let.Key, let.Lookup);
    if (index == 0) return false;
    const TVar& var = VarTable[size_t(index)];
    if (var.TypeChar != TypeChar::String || !var.Cell || !ReadyToEvaluate(let.Value)) return false;
    AssignTextValue(let, index, params);
    return true;
  }
  if (!let.IsElement) {
    const int32_t index = FindVarRemembered(let.Key, let.Lookup);
    if (index == 0) return false;
    const char type = VarTable[size_t(index)].TypeChar;
    if (!IsNumberTypeChar(type) || !ReadyToEvaluate(let.Value)) return false;
    EvaluateTop(let.Value, params);
    // The statement taken, its text used up.
    StatementHandled = true;
    StatementArgs.clear();
    StoreResult(index, type);
    return true;
  }
  // An element: its position first, from indexes that change nothing, so
  // that a position out of range is left to the handler to report.
  const int32_t array = FindNumberArray(let.Key, let.Lookup);
  if (array == 0) return false;
  // The value's checks (see ReadyToEvaluate) and the indexes' names; the
  // nesting of the deepest of them checked once.
  const TPreparedExpression& value = let.Value;
  if (OperatorTop != OperatorBase || OperatorTop + value.StackNeed > OperatorStackSize ||
      !Resolve(value))
    return false;
  int32_t depth = value.Depth;
  for (const TPreparedExpression& index : let.Indexes) {
    if (!Resolve(index)) return false;
    if (index.Depth + 1 > depth) depth = index.Depth + 1;
  }
  if (!EnterPreparedEvaluation(depth)) return false;
  // The delimiter stays as it was before the subscripts.
  const char delimiter = EvalResult.Delimiter;
  TArrInfo info;
  EvaluationParams = &params;
  // Lone numbers and variables are read without EvalResult, which the value
  // writes anew; a position out of range has them read in full.
  bool lone = true;
  for (const TPreparedExpression& index : let.Indexes) {
    int32_t value = 0;
    if (!lone || !ReadLoneIndex(index, value)) {
      lone = false;
      break;
    }
    const int32_t n = ++info.IndexCount;
    if (n == 1) info.Index1 = value;
    else if (n == 2) info.Index2 = value;
    else if (n == 3) info.Index3 = value;
  }
  int32_t error = 0;
  int64_t pos = lone ? ElementPositionOf(ArrayTable[size_t(array)], info, error) : -1;
  if (pos < 0) {
    ResetArrayInfo(info);
    for (const TPreparedExpression& index : let.Indexes) {
      EvalResult.Clear();
      Evaluate(index, Forms::Operand);
      AddIndex(info);
    }
    pos = ElementPositionOf(ArrayTable[size_t(array)], info, error);
  }
  if (pos < 0) {
    EvalResult.Delimiter = delimiter;
    return false;
  }
  EvaluateTop(let.Value, params);
  StatementHandled = true;
  StatementArgs.clear();
  if (!StoreNumberElement(ArrayTable[size_t(array)], pos)) StoreElementValue(array, pos);
  return true;
}
