// Running a prepared expression of numbers: its operands read with the
// evaluator's own steps (variables, elements, parameter slots, system
// variables and members) and combined by precedence on the operator stack,
// with only the number forms a value needs.
#include "core/evaluator.h"
#include "core/expr/element_access.h"
#include "core/expr/engine.h"
#include "core/expr/entry_points.h"
#include "core/expr/form.h"
#include "core/expr/items.h"
#include "core/expr/operand_read.h"
#include "core/expr/whole_pair.h"
#include "core/member_access.h"
#include "core/member_lookup.h"
#include "core/number_operand.h"
#include "core/operator_numbers.h"
#include "core/operators.h"
#include "core/short_text_copy.h"
#include "core/statement_state.h"
#include "core/values.h"
#include "core/variables.h"

using namespace PreparedEngine;

namespace {

// Negates the number forms, as NegateResult does for a number.
void NegateNumber(TRPar& r) {
  r.IntValue = int32_t(0u - uint32_t(r.IntValue));
  r.Int64Value = int64_t(0u - uint64_t(r.Int64Value));
  r.SingleValue = -r.SingleValue;
  r.FloatValue = -r.FloatValue;
}

}  // namespace

namespace PreparedEngine {

// The parameter block of the running evaluation.
const TParStack* EvaluationParams = nullptr;

// The value in EvalResult as the next subscript, as AddSubscriptValue takes
// it for an array that is no hash array: no key text is made.
void AddIndex(TArrInfo& info) {
  const int32_t n = ++info.IndexCount;
  const int32_t value = Low32(OperandInt64(EvalResult));
  if (n == 1) info.Index1 = value;
  else if (n == 2) info.Index2 = value;
  else if (n == 3) info.Index3 = value;
}

}  // namespace PreparedEngine

namespace {

// e's value in EvalResult with the forms asked for, reduced on the
// operator stack; with Forms::Operand a float's 64-bit form is left out
// (see OperandInt64).
void EvaluateOnStack(const TPreparedExpression& e, Forms forms);

// The general path of a number expression: its operands read as whole
// values and combined by the full operator step (see EvaluateWhole), every
// form and text made; EvalResult's delimiter stays as it was.
void EvaluateGenerally(const TPreparedExpression& e) {
  const char delimiter = EvalResult.Delimiter;
  EvaluateWhole(e);
  WritePendingResultTexts();
  EvalResult.Delimiter = delimiter;
}

// e's value in EvalResult with the forms asked for: a pair of whole numbers
// at once, any other expression on the operator stack.
inline void EvaluateForms(const TPreparedExpression& e, Forms forms) {
  if (!e.Marks.TakesShortcuts) {
    EvaluateGenerally(e);
    return;
  }
  if (e.Marks.MayBeWholePair && EvaluateWholePair(e, forms, EvalResult)) return;
  EvaluateOnStack(e, forms);
}

// A nested evaluation: it never reduces what its caller left waiting.
void EvaluateNested(const TPreparedExpression& e, Forms forms) {
  const int32_t savedBase = OperatorBase;
  OperatorBase = OperatorTop;
  EvaluateForms(e, forms);
  OperatorBase = savedBase;
}

// The float and 64-bit forms of the number just read in the form its type
// names, as DeriveNumberForms makes them, a float's 64-bit form aside.
void DeriveOperandForms(TRPar& r) {
  switch (r.ValueType) {
    case VT_INT:
    case VT_LONG:
      r.FloatValue = r.IntValue;
      r.Int64Value = r.IntValue;
      break;
    case VT_INT64: r.FloatValue = static_cast<double>(r.Int64Value); break;
    case VT_FLOAT: break;
    case VT_SINGLE: r.FloatValue = r.SingleValue; break;
    default: DeriveNumberForms(r); break;
  }
}

// The member a plain member operand names, when the newest variable of its
// name holds a block whose structure has the member: both executors' steps
// then come to the member lookup with this query (their searches differ
// only when that variable is not the one). False otherwise, EvalResult
// cleared or untouched, for the step to search.
bool ReadPlainMember(const TPreparedOperand& op) {
  TPlainMember& plain = *op.PlainMember;
  const Bereich* area = FindPlainMemberBlock(plain);
  if (!area) return false;
  TMemberQuery& q = plain.Query;
  q.StructIndex = area->StructIndex;
  q.BlockAddress = area->Address;
  q.Super = false;
  return LookupMember(q);
}

}  // namespace

namespace PreparedEngine {

// A system variable or member read by the executor's own step, handed the
// operand as its evaluator hands it over: its text and preset type, and the
// type expected of it.
void ReadByStep(const TPreparedOperand& op, int mode) {
  // The member sites are made only for a run that takes the shortcuts.
  if (op.PlainMember && ReadPlainMember(op)) return;
  bool formsMade = false;
  if (op.ElementMember && ReadElementMember(op, *EvaluationParams, formsMade)) return;
  TRPar& r = EvalResult;
  CopyShortText(r.Text, op.Text);
  r.ValueType = op.ValueType;
  if (!op.Parts.empty()) {
    // A member of an array's element: the step reads the prepared
    // subscripts (see EvalMemberSubscripts).
    const TPreparedOperand* const saved = MemberSubscripts;
    MemberSubscripts = &op;
    op.ReadStep(*EvaluationParams, mode);
    MemberSubscripts = saved;
    return;
  }
  if (!op.RunsCode) {
    op.ReadStep(*EvaluationParams, mode);
    return;
  }
  // As around a call: code run meanwhile starts with none of this
  // statement's prepared forms or texts, and its own prepared evaluations
  // leave this one's parameter block as it was.
  const TParStack* params = EvaluationParams;
  const TStatementFormsAside forms;
  op.ReadStep(*params, EvalMode::Any);
  EvaluationParams = params;
}

// A number member's value in EvalResult as the executor's step reads it,
// with every number form (never the texts).
inline void LoadMemberNumber(const TPreparedOperand& op) {
  // A number member of an element read with all its forms needs no more.
  bool formsMade = false;
  if (op.ElementMember && ReadElementMember(op, *EvaluationParams, formsMade)) {
    if (!formsMade) DeriveNumberForms(EvalResult);
    return;
  }
  ReadByStep(op);
  DeriveNumberForms(EvalResult);
}

// An element operand's value in EvalResult as the evaluator reads it: its
// subscripts, then the element.
void ReadElement(const TPreparedOperand& op) {
  TRPar& r = EvalResult;
  TElementIndexes at;
  for (const TPreparedExpression& part : op.Parts) {
    // A lone variable is read as its evaluation reads it.
    if (part.Marks.LoneVariable) ReadNumberVariable(part.Operands[0].Found);
    else EvaluateNested(part, Forms::Operand);
    // Only the first three subscripts give indexes; all are counted.
    if (at.Count < 3) at.Index[at.Count] = Low32(OperandInt64(r));
    ++at.Count;
  }
  // As after the subscripts: an element that is not there leaves the
  // cleared record with its empty type.
  r.IntValue = 0;
  r.Int64Value = 0;
  r.SingleValue = 0;
  r.FloatValue = 0;
  if (op.Marks.ElementInPlace && ReadNumberElement(ArrayTable[size_t(op.Found)], at)) return;
  TArrInfo info;
  info.Index1 = at.Index[0];
  info.Index2 = at.Index[1];
  info.Index3 = at.Index[2];
  info.IndexCount = at.Count;
  ReadArrayElement(op.Found, info);
}

// The operand's value in EvalResult as the evaluator reads it, before its
// sign, with the number forms asked for (never the texts; with
// Forms::Operand no 64-bit form of a float).
void LoadOperand(const TPreparedOperand& op, Forms forms) {
  TRPar& r = EvalResult;
  switch (op.Kind) {
    case PreparedOperandKind::Number:
      r.ValueType = op.ValueType;
      r.IntValue = op.IntValue;
      r.Int64Value = op.Int64Value;
      r.SingleValue = op.SingleValue;
      r.FloatValue = op.FloatValue;
      return;
    case PreparedOperandKind::Variable:
      if (forms == Forms::Operand) {
        ReadNumberVariable(op.Found);
        return;
      }
      ReadSimpleVariable(op.Found, EvalMode::Any);
      break;
    case PreparedOperandKind::Element: {
      ReadElement(op);
      if (forms == Forms::Operand) {
        DeriveOperandForms(r);
        return;
      }
      break;
    }
    case PreparedOperandKind::Bracket:
      EvaluateNested(op.Parts[0], forms == Forms::Operand ? Forms::Operand : Forms::Full);
      return;
    case PreparedOperandKind::ParamSlot: {
      // As the parameter function reads its slot; a 32-bit result is then
      // read by its 32-bit form.
      const TParStack& p = *EvaluationParams;
      const size_t n = size_t(op.IntValue);
      r.ValueType = op.ValueType;
      r.Int64Value = p.Slots[n].Int64;
      r.IntValue = Low32(p.Slots[n].Int64);
      r.FloatValue = p.Slots[n].Float;
      break;
    }
    case PreparedOperandKind::MemberNumber:
      LoadMemberNumber(op);
      return;
    case PreparedOperandKind::SystemNumber:
      ReadByStep(op);
      break;
    case PreparedOperandKind::Text:
    case PreparedOperandKind::TextVariable:
    case PreparedOperandKind::AreaVariable:
    case PreparedOperandKind::TextElement:
    case PreparedOperandKind::WholeBracket:
    case PreparedOperandKind::KeyedElement:
    case PreparedOperandKind::Call:
    case PreparedOperandKind::SystemValue:
    case PreparedOperandKind::MemberValue:
    case PreparedOperandKind::WholeArray:
    case PreparedOperandKind::TextOperand:
    case PreparedOperandKind::Nothing:
      return;  // read by LoadWholeOperand
  }
  DeriveNumberForms(r);
}

void Evaluate(const TPreparedExpression& e, Forms forms) {
  EvaluateForms(e, forms);
  if (forms == Forms::Operand) EvalResult.Int64Value = OperandInt64(EvalResult);
}

}  // namespace PreparedEngine

namespace {

// An operand of a longer expression in EvalResult with its operand forms:
// the simple variables, numbers, number members and brackets read here,
// the rest by LoadOperand.
inline void LoadOperandForm(const TPreparedOperand& op) {
  switch (op.Kind) {
    case PreparedOperandKind::Variable: ReadNumberVariable(op.Found); return;
    case PreparedOperandKind::Number: {
      TRPar& r = EvalResult;
      r.ValueType = op.ValueType;
      r.Int64Value = op.Int64Value;
      r.FloatValue = op.FloatValue;
      return;
    }
    case PreparedOperandKind::MemberNumber: LoadMemberNumber(op); return;
    case PreparedOperandKind::Bracket: EvaluateNested(op.Parts[0], Forms::Operand); return;
    default: LoadOperand(op, Forms::Operand); return;
  }
}

void EvaluateOnStack(const TPreparedExpression& e, Forms forms) {
  TRPar& r = EvalResult;
  const size_t n = e.Operands.size();
  if (n == 1) {
    const TPreparedOperand& op = e.Operands[0];
    LoadOperand(op, forms);
    // The evaluator's own steps for an operand: its texts, then its sign.
    if (forms == Forms::FullWithText) {
      NormalizeResultInPlace(r);
      if (op.Negate) NegateResult(r);
    } else if (op.Negate) {
      NegateNumber(r);
    }
    return;
  }
  for (size_t i = 0;; ++i) {
    const TPreparedOperand& op = e.Operands[i];
    LoadOperandForm(op);
    if (op.Negate) NegateNumber(r);
    if (i + 1 == n) break;
    const TPreparedOperator& o = e.Operators[i];
    while (OperatorTop > OperatorBase && OperatorStack[OperatorTop].Precedence >= o.Precedence) {
      CombineNumberOperands(OperatorStack[OperatorTop], r);
      --OperatorTop;
    }
    PushNumberResult(o.Operation, o.Precedence);
  }
  // The last step of the reduction makes the forms asked for.
  while (OperatorTop > OperatorBase + 1) {
    CombineNumberOperands(OperatorStack[OperatorTop], r);
    --OperatorTop;
  }
  const TOperatorEntry& l = OperatorStack[OperatorTop];
  if (forms == Forms::Operand) CombineNumberOperands(l, r);
  else if (forms == Forms::Full) RefreshNumberForms(r, OperateNumbers(l, r));
  else CombineOperands(l, r, true);
  --OperatorTop;
}

}  // namespace
