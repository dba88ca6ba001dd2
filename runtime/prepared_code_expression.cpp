// Prepared expressions: reading coded text into a list of number and
// variable operands with the operator after each, and evaluating that list
// by the steps of EvalCodeParam (operand, reduction of the waiting entries
// of at least the new operator's precedence, push) with the shared operator
// stack, operations and operand readers. Text is read only once, when the
// line is first run.
#include "runtime/prepared_code_expression.h"

#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/number_operand.h"
#include "core/operand_read.h"
#include "core/operators.h"
#include "core/prepared_expression.h"
#include "core/procedures.h"
#include "core/scrambler.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "core/variables.h"
#include "runtime/code_evaluator.h"

namespace {

bool IsNameChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

}  // namespace

bool IsNumberVariableName(const std::string& op) {
  const size_t n = op.size();
  const size_t body = IsNumberTypeChar(op[n - 1]) ? n - 1 : n;
  if (body == 0) return false;
  for (size_t i = 0; i < body; ++i)
    if (!IsNameChar(op[i])) return false;
  return true;
}

namespace {

// A number literal as the number-reading rule reads it; EvalResult, which
// the reader fills, is left as it was.
bool ReadNumberLiteral(TPreparedCodeOperand& o) {
  TRPar v;
  if (!ReadNumberForms(o.Text, v)) return false;
  o.NumberType = v.ValueType;
  o.Int64 = v.Int64Value;
  o.Float = v.FloatValue;
  return true;
}

bool PrepareOperand(TPreparedCodeOperand& o) {
  const char first = o.Text[0];
  if (first == '"' || first == '!' || first == '$' || first == '%' || first == '&' ||
      first == '(' || first == '@')
    return false;
  if (ReadNumberLiteral(o)) return true;
  if (!IsNumberVariableName(o.Text)) return false;
  o.IsVariable = true;
  o.Key = o.Text;
  UpcaseVarName(o.Key);
  ScrambleText(o.Key, NameScrambleKey);
  return true;
}

bool CanRaise(const TCodeOperator& op) {
  switch (op.Operation->Id) {
    case OpId::Divide:
    case OpId::IntDivide:
    case OpId::Mod:
    case OpId::Power:
    case OpId::PercentRatio: return true;
    default: return false;
  }
}

// One operand into EvalResult. The exact form takes every step of the
// general path: the name is looked up when the operand is read, and all
// representations are completed. The short form relies on what
// ResolvePreparedCodeExpression found, which nothing can change while only
// operators that raise no error run; it clears the record only for the last
// operand, whose record is the one the expression's value is made in, and
// fills every number form of the others.
void LoadOperand(const TPreparedCodeOperand& o, bool exact) {
  TRPar& r = EvalResult;
  if (exact || o.Next.Length == 0) {
    r.Clear();
  } else {
    r.Lend = nullptr;
    // The sign goes before an empty text, not before whatever text was left.
    if (o.Negate) r.Text.clear(), r.WideText.clear();
  }
  if (exact) OperandName = o.Text;
  if (o.IsVariable) {
    const int32_t index = exact ? FindVarRemembered(o.Key, o.Lookup) : o.Index;
    if (index > 0) ReadSimpleVariable(index, EvalMode::Any);
    else RaiseError(Err::VarNotDeclared, OperandName);
  } else {
    r.ValueType = o.NumberType;
    if (o.NumberType == VT_FLOAT) r.FloatValue = o.Float;
    else r.Int64Value = o.Int64;
  }
  if (exact) NormalizeResultInPlace(r);
  else DeriveNumberForms(r);
  if (o.Negate) NegateResult(r);
  if (exact && !ResultFitsMode(r.ValueType, EvalMode::Any))
    RaiseError(Err::WrongParamType, OperandName);
}

}  // namespace

bool PrepareCodeExpression(const std::string& text, TPreparedCodeExpression& out) {
  out = TPreparedCodeExpression{};
  std::string rest = text;
  for (;;) {
    TPreparedCodeOperand o;
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
      o.Negate = rest[0] == '-';
      rest.erase(0, 1);
    }
    if (rest.empty()) return false;
    const size_t length = size_t(FindCodeOperandEnd(rest, TermRest) - 1);
    if (length == 0) return false;
    o.Text.assign(rest, 0, length);
    rest.erase(0, length);
    if (!PrepareOperand(o)) return false;
    if (rest.empty()) {
      out.Operands.push_back(std::move(o));
      return true;
    }
    if (!ReadOperatorCode(rest, o.Next) || o.Next.Character == '$') return false;
    rest.erase(0, o.Next.Length);
    if (CanRaise(o.Next)) out.MayRaise = true;
    out.Operands.push_back(std::move(o));
  }
}

bool ResolvePreparedCodeExpression(TPreparedCodeExpression& e, int32_t targetIndex) {
  if (EvalNesting >= MaxEvalNesting || NativeStackNearlyFull()) return false;
  if (OperatorTop + int32_t(e.Operands.size()) > OperatorStackSize) return false;
  for (TPreparedCodeOperand& o : e.Operands) {
    if (!o.IsVariable) continue;
    const int32_t index = o.IsTarget ? targetIndex : FindVarRemembered(o.Key, o.Lookup);
    if (index == 0 || !IsNumberTypeChar(VarTable[size_t(index)].TypeChar)) return false;
    o.Index = index;
  }
  return true;
}

void EvalPreparedCodeExpression(TPreparedCodeExpression& e) {
  TCodeEvalNesting nesting;
  const bool exact = e.MayRaise || e.Operands.size() == 1;
  for (const TPreparedCodeOperand& o : e.Operands) {
    LoadOperand(o, exact);
    if (o.Next.Length == 0) break;
    while (OperatorTop > OperatorBase && OperatorStack[OperatorTop].Precedence >= o.Next.Precedence)
      ApplyCodeOperator();
    if (!exact) {
      // The short form: the texts stay out, as no operation between numbers
      // reads them; ResolvePreparedCodeExpression made sure of the room.
      PushNumberResult(o.Next.Operation, o.Next.Precedence);
    } else if (!PushCodeValue(o.Next)) {
      OperatorTop = OperatorBase;
      StatementArgs.clear();
      EvalResult.Clear();
      return;
    }
  }
  while (OperatorTop > OperatorBase) ApplyCodeOperator();
  if (!exact && !SameText(OperandName, e.Operands.back().Text))
    OperandName = e.Operands.back().Text;
}
