// The text step: one operand read from its text in the running executor's
// spelling each time the run of a form reaches it (an operand of kind
// TextOperand): a bracket's content evaluated on its own through EvalParam,
// a call made with its arguments as the text gives them, or a literal,
// system variable, number, whole array, element, member or variable.
#include "core/expr/text_operand.h"

#include "core/arrays.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/operand_read.h"
#include "core/expr/scratch.h"
#include "core/expr/syntax.h"
#include "core/member_access.h"
#include "core/message_table.h"
#include "core/number_operand.h"
#include "core/operators.h"
#include "core/scrambler.h"
#include "core/settings.h"
#include "core/statement_state.h"
#include "core/string_escapes.h"
#include "core/text_helpers.h"
#include "core/variables.h"

namespace {

// Whether an evaluation that abandons its enclosing ones was abandoned.
bool Abandoned(const TExpressionSyntax& x) { return x.AbandonsEnclosing && EvaluationAbandoned(); }

void RaiseNotDeclared(const TExpressionSyntax& x) {
  if (!x.InDeclaration()) RaiseError(Err::VarNotDeclared, OperandName);
}

// Clears what the subscripts left in EvalResult, keeping the operand's delimiter.
void ClearKeepingDelimiter() {
  const char delimiter = EvalResult.Delimiter;
  EvalResult.Clear();
  EvalResult.Delimiter = delimiter;
}

// A bracketed sub-expression: StatementArgs begins with the operand of
// `length` characters, "(" ... with its closing bracket. The text inside is
// evaluated on its own; StatementArgs then holds the text after the operand.
void ReadBracket(const TParStack& params, EvalScratch& s, size_t length, int mode) {
  s.Rest.assign(StatementArgs, length, std::string::npos);
  StatementArgs.resize(length);
  StatementArgs.erase(0, 1);
  const int32_t savedBase = OperatorBase;
  OperatorBase = OperatorTop;
  EvalParam(params, ')', mode);
  OperatorBase = savedBase;
  StatementArgs.swap(s.Rest);
}

// Recognises and reads a plain operand (neither bracket nor call), which
// s.Operand holds.
void ReadPlainOperand(const TParStack& params, const TExpressionSyntax& x, EvalScratch& s,
                      int mode) {
  std::string& op = s.Operand;
  TRPar& r = EvalResult;
  if (op.empty()) return;  // an empty operand has no value
  if (op.size() >= 2 && op.front() == '"' && op.back() == '"') {
    const bool escapes = Settings.Escape > 0 && op.find('\\') != std::string::npos;
    if (!escapes) {
      r.Text.assign(op, 1, op.size() - 2);
    } else if (mode == EvalMode::RawString) {
      r.Text = ReplaceAll(op.substr(1, op.size() - 2), "\\\\", "\\");
    } else {
      s.Key.assign(op, 1, op.size() - 2);
      ExpandEscapes(s.Key, r.Text);
    }
    r.ValueType = VT_STRING;
    return;
  }
  const char first = op[0];
  if (first == '!' || first == '$' || first == '%' || first == '&') {
    r.Text = op;
    if (x.UpcaseSystemVar) x.UpcaseSystemVar(r.Text);
    r.ValueType = first == '$' ? VT_STRING : first == '%' ? VT_INT : first == '&' ? VT_LONG : VT_FLOAT;
    x.RunSystemVar(params, mode);
    return;
  }
  if (ReadNumberOperand(op)) return;
  const size_t n = op.size();
  if (n >= 2 && op[n - 1] == ']' && op[n - 2] == '[') {  // a whole array
    op.resize(n - 2);
    if (x.Blanks) TrimInPlace(op);
    UpcaseVarName(op);
    const int32_t index = FindArrayNewest(op);
    if (index > 0) {
      r.IntValue = index;
      r.ValueType = VT_WHOLEARRAY;
    } else {
      RaiseNotDeclared(x);
    }
    return;
  }
  if (op[n - 1] == ']') {  // an array or hash element
    const int32_t savedBase = OperatorBase;
    OperatorBase = OperatorTop;
    ParseIndex(params, op, s.Info);
    OperatorBase = savedBase;
    ClearKeepingDelimiter();
    if (Abandoned(x)) return;
    UpcaseVarName(op);
    const int32_t index = FindArrayNewest(op);
    if (index > 0) ReadArrayElement(index, s.Info);
    else RaiseNotDeclared(x);
    return;
  }
  x.UpcaseMember(op);
  if (IsAreaMemberRefUpper(op)) {
    r.Text = op;
    x.RunMember(params, mode);
    return;
  }
  s.Key = op;
  ScrambleText(s.Key, NameScrambleKey);
  const int32_t index = FindVarNewest(s.Key);
  if (index > 0) ReadSimpleVariable(index, mode);
  else RaiseNotDeclared(x);
}

// A plain operand as written (s.Operand), read: where the spelling drops a
// trailing ")" (the end of an argument list), that goes first.
void ReadWrittenOperand(const TParStack& params, const TExpressionSyntax& x, EvalScratch& s,
                        int mode) {
  if (x.DropsClosingBracket && !s.Operand.empty() && s.Operand.back() == ')') {
    s.Operand.pop_back();
    if (x.Blanks) TrimInPlace(s.Operand);
  }
  ReadPlainOperand(params, x, s, mode);
}

}  // namespace

void ReadOperandFromText(const TParStack& params, const std::string& written, int mode) {
  const TExpressionSyntax& x = *ExecutorSyntax;
  EvalScratch& s = ScratchAt(EvalNesting);
  // The evaluation's own text is kept aside while the operand's is read.
  std::string args;
  args.swap(StatementArgs);
  StatementArgs = written;
  const size_t length = written.size();
  if (written[0] == '(') {
    ReadBracket(params, s, length, mode);
  } else if (x.CallAtFront(StatementArgs, length)) {
    x.EvalCallText(params, s, length);
  } else {
    s.Operand = written;
    OperandName = s.Operand;
    StatementArgs.clear();
    ReadWrittenOperand(params, x, s, mode);
  }
  StatementArgs.swap(args);
}

