// Two whole numbers joined by one operator, evaluated at once: simple
// operands of "%", "&" or QUADINT (variables, elements of static arrays,
// whole numbers written) combined by + - * or compared, as the reduction on
// the operator stack combines them, without the stack and without the
// float forms the operands would get on the way.
#pragma once
#include <cstdint>

#include "core/arrays.h"
#include "core/expr/engine.h"
#include "core/expr/form.h"
#include "core/operator_numbers.h"
#include "core/values.h"
#include "core/variables.h"

namespace PreparedEngine {

// What kind of operand ReadWholeOperand read.
enum class WholeKind : uint8_t { WholeNumber, Int32Variable, Int64Variable, Element };

inline bool IsWholeNumber(const TPreparedOperand& op) {
  return op.Kind == PreparedOperandKind::Number &&
         (op.ValueType == VT_INT || op.ValueType == VT_LONG || op.ValueType == VT_INT64);
}

// The element an operand names, when the array is a static one of "%", "&"
// or QUADINT, each subscript a whole number or a variable written without a
// sign, and the element lies inside it: its value, and whether a subscript
// was a variable. False, having read nothing, when the evaluator's own
// reading is needed (anything else, and an element that is not there).
inline bool ReadWholeElement(const TPreparedOperand& op, int64_t& value, bool& readsVariable) {
  const TVarArr& a = ArrayTable[size_t(op.Found)];
  const bool quad = a.TypeChar == TypeChar::Quad;
  if (!quad && a.TypeChar != TypeChar::Int && a.TypeChar != TypeChar::Long) return false;
  const TArrStorage* s = a.Storage.get();
  const size_t count = op.Parts.size();
  if (!s || a.IsDynamic || a.Count <= 0 || count > 3) return false;
  int64_t at[3] = {0, 0, 0};
  for (size_t k = 0; k < count; ++k) {
    const TPreparedExpression& part = op.Parts[k];
    if (part.Operands.size() != 1) return false;
    const TPreparedOperand& index = part.Operands[0];
    if (index.Negate) return false;
    if (index.Kind == PreparedOperandKind::Variable) {
      at[k] = Low32(NumberVariableInt64(index.Found));
      readsVariable = true;
    } else if (IsWholeNumber(index)) {
      at[k] = Low32(index.Int64Value);
    } else {
      return false;
    }
  }
  if (at[0] < 0 || at[0] > a.Bound1 || at[1] < 0 || at[1] > a.Bound2 || at[2] < 0 ||
      at[2] > a.Bound3)
    return false;
  const size_t pos = size_t(ElementOffset(a, at[0], at[1], at[2]));
  if (quad) {
    if (pos >= s->QudArr.size()) return false;
    value = s->QudArr[pos];
  } else {
    if (pos >= s->IntArr.size()) return false;
    value = s->IntArr[pos];
  }
  return true;
}

// The value of a simple operand that is a whole number with no sign before
// it, read without its float form; elements only when withElements. False,
// having read nothing, for any other operand.
inline bool ReadWholeOperand(const TPreparedOperand& op, bool withElements, int64_t& value,
                             WholeKind& kind, bool& readsVariable) {
  if (op.Negate) return false;
  switch (op.Kind) {
    case PreparedOperandKind::Variable: {
      const TVar& var = VarTable[size_t(op.Found)];
      readsVariable = true;
      if (var.TypeChar == TypeChar::Int || var.TypeChar == TypeChar::Long) {
        value = var.Cell->Int;
        kind = WholeKind::Int32Variable;
        return true;
      }
      if (var.TypeChar != TypeChar::Quad) return false;
      value = var.Cell->Quad;
      kind = WholeKind::Int64Variable;
      return true;
    }
    case PreparedOperandKind::Number:
      if (!IsWholeNumber(op)) return false;
      value = op.Int64Value;
      kind = WholeKind::WholeNumber;
      return true;
    case PreparedOperandKind::Element:
      if (!withElements || !ReadWholeElement(op, value, readsVariable)) return false;
      kind = WholeKind::Element;
      return true;
    default:
      return false;
  }
}

// Whether the operand is of a kind ReadWholeOperand may read: what the
// form tells of it before any run.
inline bool MayBeWholeOperand(const TPreparedOperand& op) {
  return !op.Negate && (op.Kind == PreparedOperandKind::Variable || IsWholeNumber(op) ||
                        op.Kind == PreparedOperandKind::Element);
}

// Whether EvaluateWholePair may take the expression: two operands that
// ReadWholeOperand may read joined by an operator it runs.
inline bool MayBeWholePair(const TPreparedExpression& e) {
  if (e.Operands.size() != 2 || e.Operators.size() != 1 || !e.Operators[0].Operation) return false;
  const OpId id = e.Operators[0].Operation->Id;
  if (!IsComparison(id) && id != OpId::Add && id != OpId::Subtract && id != OpId::Multiply)
    return false;
  return MayBeWholeOperand(e.Operands[0]) && MayBeWholeOperand(e.Operands[1]);
}

// The float form an operand read by ReadWholeOperand has in the evaluator.
inline double WholeFloat(const TPreparedOperand& op, WholeKind kind, int64_t value) {
  return kind == WholeKind::WholeNumber ? op.FloatValue : static_cast<double>(value);
}

// Two whole numbers joined by +, - or * (on their 64-bit forms, which wrap)
// or by a comparison (on their float forms), into r with the forms asked for
// (Full or Operand), r left as reading the operands and combining them on
// the operator stack leaves it. An element is read only for the Full forms,
// which renew every number form it leaves. False, having changed nothing,
// for any other expression.
inline bool EvaluateWholePair(const TPreparedExpression& e, Forms forms, TRPar& r) {
  if (forms == Forms::FullWithText) return false;
  const OpId id = e.Operators[0].Operation->Id;
  const bool comparison = IsComparison(id);
  if (!comparison && id != OpId::Add && id != OpId::Subtract && id != OpId::Multiply)
    return false;
  const TPreparedOperand& leftOp = e.Operands[0];
  const TPreparedOperand& rightOp = e.Operands[1];
  const bool withElements = forms == Forms::Full;
  int64_t a, b;
  WholeKind left, right;
  bool readsVariable = false;
  if (!ReadWholeOperand(leftOp, withElements, a, left, readsVariable) ||
      !ReadWholeOperand(rightOp, withElements, b, right, readsVariable))
    return false;
  // What reading a variable leaves besides the forms the result gets anew.
  if (readsVariable) r.AreaSize = 0;
  if (right == WholeKind::Int32Variable) r.IntValue = int32_t(b);
  else if (left == WholeKind::Int32Variable) r.IntValue = int32_t(a);
  uint8_t type;
  if (comparison) {
    const bool holds = NumberOperators::FloatsCompare(id, WholeFloat(leftOp, left, a),
                                                      WholeFloat(rightOp, right, b));
    r.FloatValue = holds ? 1 : 0;
    type = VT_INT;
  } else {
    r.Int64Value = NumberOperators::WholeArithmetic(id, a, b);
    type = VT_INT64;
  }
  if (forms == Forms::Full) {
    RefreshNumberForms(r, type);
    return true;
  }
  r.ValueType = type;
  r.IntFormCapped = false;
  if (type == VT_INT64) r.FloatValue = static_cast<double>(r.Int64Value);
  else r.Int64Value = DoubleToInt64(r.FloatValue);
  return true;
}

}  // namespace PreparedEngine
