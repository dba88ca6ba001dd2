// Prepared expressions of numeric variables, numbers and operators: the
// reading of the text once, with the evaluator's own scanners, and the
// evaluation from that reading.
#include "core/prepared_expression.h"

#include "core/call_forms.h"
#include "core/eval_scratch.h"
#include "core/evaluator.h"
#include "core/number_operand.h"
#include "core/operand_read.h"
#include "core/operators.h"
#include "core/scrambler.h"
#include "core/variables.h"

#include <cstdlib>
#include <cstring>

bool PreparedFormsEnabled() {
  static const bool enabled = [] {
    const char* value = std::getenv("TOLMIC_PREPARED");
    return !(value && std::strcmp(value, "0") == 0);
  }();
  return enabled;
}

// Whether op reads as a number operand, its forms into v. EvalResult, which
// the reading writes, is left as it was.
bool ReadNumberForms(const std::string& op, TRPar& v) {
  TRPar& r = EvalResult;
  const uint8_t type = r.ValueType;
  const int64_t int64Value = r.Int64Value;
  const double floatValue = r.FloatValue;
  r.ValueType = VT_NONE;
  r.Int64Value = 0;
  r.FloatValue = 0;
  const bool isNumber = ReadNumberOperand(op);
  v.ValueType = r.ValueType;
  v.Int64Value = r.Int64Value;
  v.FloatValue = r.FloatValue;
  r.ValueType = type;
  r.Int64Value = int64Value;
  r.FloatValue = floatValue;
  return isNumber;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }

// A name of ASCII letters, digits and "_" with an optional numeric type
// character: nothing in it can make the evaluator read it as anything but
// a simple variable (no member, subscript, call, literal or system variable).
bool IsPlainName(const std::string& name) {
  if (name.empty() || !IsNameStart(name[0])) return false;
  size_t n = name.size();
  const char last = name[n - 1];
  if (last == TypeChar::Int || last == TypeChar::Long || last == TypeChar::Float ||
      last == TypeChar::Quad || last == TypeChar::Single)
    --n;
  for (size_t i = 1; i < n; ++i)
    if (!IsNameChar(name[i])) return false;
  return true;
}


// Reads the trimmed operand text into the operand's form.
bool PrepareOperand(TPreparedOperand& op) {
  const std::string& w = op.Written;
  TRPar v;
  if (IsDigit(w[0])) {
    for (const char c : w)
      if (!IsDigit(c) && c != '.') return false;
    if (!ReadNumberForms(w, v)) return false;
    DeriveNumberForms(v);
    op.IsVariable = false;
    op.ValueType = v.ValueType;
    op.IntValue = v.IntValue;
    op.Int64Value = v.Int64Value;
    op.SingleValue = v.SingleValue;
    op.FloatValue = v.FloatValue;
    return true;
  }
  // The evaluator tries the number reading before the variables.
  if (!IsPlainName(w) || ReadNumberForms(w, v)) return false;
  op.IsVariable = true;
  op.Key = w;
  UpcaseVarName(op.Key);
  ScrambleText(op.Key, NameScrambleKey);
  return true;
}

// The declared numeric simple variable the key names now, 0 for none.
int32_t FindNumberVariable(const std::string& key, TVarLookup& lookup) {
  const int32_t index = FindVarRemembered(key, lookup);
  if (index == 0) return 0;
  const TVar& var = VarTable[size_t(index)];
  return IsNumberTypeChar(var.TypeChar) && var.Cell ? index : 0;
}

// The operand's value in EvalResult with its number forms (not its texts).
void LoadOperand(const TPreparedOperand& op, int32_t index) {
  TRPar& r = EvalResult;
  if (op.IsVariable) {
    ReadSimpleVariable(index, EvalMode::Any);
    DeriveNumberForms(r);
    return;
  }
  r.ValueType = op.ValueType;
  r.IntValue = op.IntValue;
  r.Int64Value = op.Int64Value;
  r.SingleValue = op.SingleValue;
  r.FloatValue = op.FloatValue;
}

}  // namespace

void PrepareExpression(TPreparedExpression& e, const std::string& text) {
  e.Usable = false;
  e.Operands.clear();
  e.Operators.clear();
  // The steps of the evaluator on the rest of a statement, each operand and
  // operator taken off the front of the text.
  std::string rest = text;
  for (;;) {
    TrimInPlace(rest);
    if (rest.empty() || e.Operands.size() >= MaxPreparedOperands) return;
    if (rest[0] == '(' || rest[0] == '@' || IsFunctionCall(rest)) return;
    const size_t length = size_t(FindOperandEnd(rest, TermRest) - 1);
    if (length == 0 || length > rest.size()) return;
    const bool mayFollow = length < rest.size();
    TPreparedOperand op;
    op.Written.assign(rest, 0, length);
    TrimInPlace(op.Written);
    rest.erase(0, length);
    if (op.Written.empty() || !PrepareOperand(op)) return;
    e.Operands.push_back(std::move(op));
    TrimInPlace(rest);
    if (rest.empty()) break;
    if (!mayFollow || rest[0] == ',' || rest[0] == ';') return;
    const TOperator* o = ReadOperator(rest);
    if (!o || o->Id == OpId::Join) return;  // joining works on the texts
    e.Operators.push_back(o);
    rest.erase(0, o->Length);
  }
  e.Usable = true;
}

void PrepareLet(TPreparedLet& let, const std::string& args) {
  let.Usable = false;
  const size_t equals = args.find('=');
  if (equals == std::string::npos) return;
  std::string target(args, 0, equals);
  TrimInPlace(target);
  if (!IsPlainName(target)) return;
  let.Key = target;
  UpcaseVarName(let.Key);
  ScrambleText(let.Key, NameScrambleKey);
  PrepareExpression(let.Value, args.substr(equals + 1));
  let.Usable = let.Value.Usable;
}

bool EvalPreparedExpression(const TPreparedExpression& e) {
  const size_t n = e.Operands.size();
  if (!e.Usable || n == 0 || n > MaxPreparedOperands) return false;
  // The text path would reduce entries of the enclosing expression, or fill
  // the operator stack: it runs then.
  if (OperatorTop != OperatorBase || OperatorTop + int32_t(n) > OperatorStackSize) return false;
  int32_t indexes[MaxPreparedOperands];
  for (size_t i = 0; i < n; ++i) {
    indexes[i] = 0;
    if (!e.Operands[i].IsVariable) continue;
    indexes[i] = FindNumberVariable(e.Operands[i].Key, e.Operands[i].Lookup);
    if (indexes[i] == 0) return false;
  }
  if (!EnterPreparedEvaluation()) return false;

  TRPar& r = EvalResult;
  r.Clear();
  for (size_t i = 0;; ++i) {
    LoadOperand(e.Operands[i], indexes[i]);
    if (i + 1 == n) break;
    const TOperator* op = e.Operators[i];
    while (OperatorTop > OperatorBase && OperatorStack[OperatorTop].Precedence >= op->Precedence) {
      CombineOperands(OperatorStack[OperatorTop], r, false);
      --OperatorTop;
    }
    PushNumberResult(op, op->Precedence);
  }
  OperandName = e.Operands[n - 1].Written;
  if (n == 1) {
    NormalizeResultInPlace(r);
    return true;
  }
  // The last step of the reduction writes the texts of the result.
  while (OperatorTop > OperatorBase) {
    CombineOperands(OperatorStack[OperatorTop], r, OperatorTop == OperatorBase + 1);
    --OperatorTop;
  }
  return true;
}
