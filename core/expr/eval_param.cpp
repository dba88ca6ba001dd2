// EvalParam: one expression off the front of StatementArgs into EvalResult,
// read in the spelling of the running executor (ExecutorSyntax: source or
// coded text). Operands are read one after another; after each, an operator may follow,
// which first reduces the waiting entries of at least its precedence and
// then waits on the operator stack with its left operand. Brackets, function
// arguments and subscripts are evaluated by nested calls that move the
// operator-stack base up first, so an inner expression never reduces what
// its caller left waiting.
#include "core/evaluator.h"

#include <windows.h>

#include <cstring>
#include <deque>

#include "core/arrays.h"
#include "core/error_reporting.h"
#include "core/expr/entry_points.h"
#include "core/expr/items.h"
#include "core/expr/operand_read.h"
#include "core/expr/scratch.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/member_access.h"
#include "core/message_table.h"
#include "core/number_operand.h"
#include "core/operators.h"
#include "core/procedures.h"
#include "core/scrambler.h"
#include "core/settings.h"
#include "core/stack_room.h"
#include "core/statement_state.h"
#include "core/string_escapes.h"
#include "core/text_helpers.h"
#include "core/upcalls.h"
#include "core/variables.h"

TOperandName OperandName;
int32_t EvalNesting = 0;

namespace {

std::deque<EvalScratch> Scratch;

// An expression is abandoned (operator stack full, nesting too deep) by
// marking every evaluation now running at or below the current level, when
// the syntax abandons the enclosing evaluations: each of them drops its
// waiting operators and its text when control comes back to it.
// Evaluations started later, at any level, run normally.
int32_t AbandonedUpTo = 0;

bool IsAbandoned() { return AbandonedUpTo >= EvalNesting; }

void AbandonExpression(const TExpressionSyntax& x) {
  if (x.AbandonsEnclosing) AbandonedUpTo = EvalNesting;
  OperatorTop = OperatorBase;
  StatementArgs.clear();
  EvalResult.Clear();
}

// Whether an evaluation that abandons its enclosing ones was abandoned.
bool Abandoned(const TExpressionSyntax& x) { return x.AbandonsEnclosing && IsAbandoned(); }

// The room left on the native stack is below the syntax's reserve: the
// evaluation also nests through function handlers and nested executor runs.
bool NativeStackLow(uintptr_t reserve) {
  const uintptr_t bottom = NativeStackBottom();
  if (bottom == 0) return false;
  char probe = 0;
  return reinterpret_cast<uintptr_t>(&probe) < bottom + reserve;
}

void RaiseNotDeclared(const TExpressionSyntax& x) {
  if (!x.InDeclaration()) RaiseError(Err::VarNotDeclared, OperandName);
}

// Clears what the subscripts left in EvalResult, keeping the operand's delimiter.
void ClearKeepingDelimiter() {
  const char delimiter = EvalResult.Delimiter;
  EvalResult.Clear();
  EvalResult.Delimiter = delimiter;
}

// Whether the operand of `length` characters at the front of text, which
// begins with "(", is "()" (with blanks around where blanks may stand).
bool IsEmptyBracket(const std::string& text, size_t length, bool blanks) {
  if (!blanks) return length == 2 && text[1] == ')';
  size_t i = 1;
  while (i < length && static_cast<unsigned char>(text[i]) <= ' ') ++i;
  if (i >= length || text[i] != ')') return false;
  for (++i; i < length; ++i)
    if (static_cast<unsigned char>(text[i]) > ' ') return false;
  return true;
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
// s.Operand holds. Returns true for a string literal.
bool ReadPlainOperand(const TParStack& params, const TExpressionSyntax& x, EvalScratch& s,
                      int mode) {
  std::string& op = s.Operand;
  TRPar& r = EvalResult;
  if (op.empty()) return false;  // an empty list item has no value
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
    return true;
  }
  const char first = op[0];
  if (first == '!' || first == '$' || first == '%' || first == '&') {
    r.Text = op;
    if (x.UpcaseSystemVar) x.UpcaseSystemVar(r.Text);
    r.ValueType = first == '$' ? VT_STRING : first == '%' ? VT_INT : first == '&' ? VT_LONG : VT_FLOAT;
    x.RunSystemVar(params, mode);
    return false;
  }
  if (ReadNumberOperand(op)) return false;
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
    return false;
  }
  if (op[n - 1] == ']') {  // an array or hash element
    const int32_t savedBase = OperatorBase;
    OperatorBase = OperatorTop;
    ParseIndex(params, op, s.Info);
    OperatorBase = savedBase;
    ClearKeepingDelimiter();
    if (Abandoned(x)) return false;
    UpcaseVarName(op);
    const int32_t index = FindArrayNewest(op);
    if (index > 0) ReadArrayElement(index, s.Info);
    else RaiseNotDeclared(x);
    return false;
  }
  x.UpcaseMember(op);
  if (IsAreaMemberRefUpper(op)) {
    r.Text = op;
    x.RunMember(params, mode);
    return false;
  }
  s.Key = op;
  ScrambleText(s.Key, NameScrambleKey);
  const int32_t index = FindVarNewest(s.Key);
  if (index > 0) ReadSimpleVariable(index, mode);
  else RaiseNotDeclared(x);
  return false;
}

// A plain operand as written (s.Operand), read: where the spelling drops a
// trailing ")" (the end of an argument list), that goes first. Returns true
// for a string literal.
bool ReadWrittenOperand(const TParStack& params, const TExpressionSyntax& x, EvalScratch& s,
                        int mode) {
  if (x.DropsClosingBracket && !s.Operand.empty() && s.Operand.back() == ')') {
    s.Operand.pop_back();
    if (x.Blanks) TrimInPlace(s.Operand);
  }
  return ReadPlainOperand(params, x, s, mode);
}

// The sign before an operand, taken off; returns whether it negates. An
// operand cannot begin with an operator or a colon either: each such
// operator is reported and skipped, so list statements always advance.
bool TakeSign(const TExpressionSyntax& x) {
  bool negate = false;
  if (!StatementArgs.empty() && (StatementArgs[0] == '-' || StatementArgs[0] == '+')) {
    negate = StatementArgs[0] == '-';
    StatementArgs.erase(0, 1);
    if (x.Blanks) TrimInPlace(StatementArgs);
  }
  while (!StatementArgs.empty()) {
    const size_t stray = x.StrayOperatorLength(StatementArgs);
    if (stray == 0) break;
    RaiseError(Err::BadOperator, "");
    StatementArgs.erase(0, stray);
    if (x.Blanks) TrimInPlace(StatementArgs);
  }
  return negate;
}

// Steps of one operand: sign, operand end, recognition, normalisation,
// negation, type check and the end-of-expression test. Returns whether an
// operator may follow; literal tells whether it was a string literal.
bool ReadOperand(const TParStack& params, const TExpressionSyntax& x, char t, int& mode,
                 bool& literal) {
  EvalScratch& s = ScratchAt(EvalNesting);
  TRPar& r = EvalResult;
  bool negate = x.SignBeforeMissingTest && TakeSign(x);
  r.Clear();
  if (x.Blanks) TrimInPlace(StatementArgs);
  if (TakeMissingArgument(t)) return false;
  if (!x.SignBeforeMissingTest) negate = TakeSign(x);

  const size_t length = size_t(x.OperandEnd(StatementArgs, t) - 1);
  bool mayFollow = length < StatementArgs.size() &&
                   (t == TermRest || StatementArgs[length] != t) && t != TermOneOperand;

  if (length > 0 && StatementArgs[0] == '(') {
    if (IsEmptyBracket(StatementArgs, length, x.Blanks)) StatementArgs.clear();
    else ReadBracket(params, s, length, mode);
  } else if (x.CallAtFront(StatementArgs, length)) {
    x.EvalCallText(params, s, length);
  } else {
    s.Operand.assign(StatementArgs, 0, length);
    if (x.Blanks) TrimInPlace(s.Operand);
    OperandName = s.Operand;
    StatementArgs.erase(0, length);
    if (t == TermOneOperand) {
      if (x.Blanks) TrimInPlace(StatementArgs);
      if (!StatementArgs.empty()) {
        r.Delimiter = StatementArgs[0];
        StatementArgs.erase(0, 1);
      }
    } else if (t == TermListItem) {
      if (StatementArgs.empty()) {
        LastItemFlag = 1;
        mayFollow = false;
      }
    } else {
      r.Delimiter = t;
      if (!StatementArgs.empty() && StatementArgs[0] == t) StatementArgs.erase(0, 1);
    }
    literal = ReadWrittenOperand(params, x, s, mode);
  }
  if (Abandoned(x)) return false;

  NormalizeResultInPlace(r);
  if (mode == EvalMode::RawString) mode = EvalMode::String;
  if (negate) NegateResult(r);
  if (x.Blanks) TrimInPlace(StatementArgs);
  if (!ResultFitsMode(r.ValueType, mode)) RaiseError(Err::WrongParamType, OperandName);

  // Source text was trimmed here: a blank is a character of coded text,
  // which ends the expression when it is the terminator.
  if (StatementArgs.empty()) return false;
  const char c = StatementArgs[0];
  if (c == ',' || c == ';' || (c == t && t != TermListItem && t != TermOneOperand)) {
    r.Delimiter = c;
    StatementArgs.erase(0, 1);
    if (x.Blanks) TrimInPlace(StatementArgs);
    return false;
  }
  return mayFollow;
}

// The first operand's missing-argument test (see TakeMissingArgument), as
// the operand loop makes it: the argument is missing when nothing is left or
// the text begins with its terminator, which is then taken as the value's
// delimiter. In coded text a sign or an operator at the front is taken
// before the test (see TakeSign): that reading is left to the loop.
bool TakeMissingFirstArgument(const TExpressionSyntax& x, char t) {
  if (!x.Blanks && !StatementArgs.empty() &&
      (StatementArgs[0] == '-' || StatementArgs[0] == '+' || x.StrayOperatorLength(StatementArgs) > 0))
    return false;
  EvalResult.Clear();
  if (x.Blanks) TrimInPlace(StatementArgs);
  if (!TakeMissingArgument(t)) return false;
  FinishExpression(t, ApplyOperator);
  return true;
}

// An empty list item: it has no value and is the last.
void EvalEmptyItem(int mode) {
  EvalResult.Clear();
  OperandName.clear();
  LastItemFlag = 1;
  if (!ResultFitsMode(EvalResult.ValueType, mode)) RaiseError(Err::WrongParamType, OperandName);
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

TEvalLevel::TEvalLevel() {
  ++EvalNesting;
  if (AbandonedUpTo >= EvalNesting) AbandonedUpTo = EvalNesting - 1;
}

TEvalLevel::~TEvalLevel() { --EvalNesting; }

bool EvaluationAbandoned() { return IsAbandoned(); }

bool IsDeclarationKeyword(const std::string& keyword) {
  return keyword == "DECLARE" || keyword == "PARAMETERS";
}

EvalScratch& ScratchAt(int32_t level) {
  while (Scratch.size() <= size_t(level)) Scratch.emplace_back();
  return Scratch[size_t(level)];
}

bool EvalParam(const TParStack& params, char t, int mode) {
  // A handler that read a number argument may have left its texts waiting;
  // whatever this evaluation calls hands its value to the text path.
  WritePendingResultTexts();
  BuiltinResultTextsMayWait = false;
  // A form kept for the statement's item or the running call's argument,
  // else one read now; the text is read operand by operand where no form
  // can stand for it.
  bool refused = false;
  if (StatementItems) {
    bool literal = false;
    const ItemRun run = EvalStatementItem(params, t, mode, literal);
    if (run == ItemRun::Ran) return literal;
    refused = run == ItemRun::Refused;
  }
  if (ArgumentCall && EvalNesting == ArgumentCallNesting) {
    bool literal = false;
    if (EvalRunningCallArgument(params, t, mode, literal)) return literal;
  }
  if (!refused) {
    bool literal = false;
    if (EvalReadItem(params, t, mode, literal)) return literal;
  }
  const TExpressionSyntax& x = *ExecutorSyntax;
  const TEvalLevel level;
  if (EvalNesting > MaxEvalNesting || NativeStackLow(x.StackReserve)) {
    RaiseError(Err::NestingTooDeep, "");
    AbandonExpression(x);
    return false;
  }
  if (TakeMissingFirstArgument(x, t)) return false;
  if (StatementArgs.empty()) {
    EvalEmptyItem(mode);
    return false;
  }
  bool resultLiteral = false;
  bool first = true;
  for (;;) {
    bool literal = false;
    const bool mayFollow = ReadOperand(params, x, t, mode, literal);
    if (Abandoned(x)) {
      AbandonExpression(x);
      return false;
    }
    if (first || x.LiteralOfLast) resultLiteral = literal;
    first = false;
    const TOperator* operation = nullptr;
    uint8_t precedence = 0;
    size_t length = 0;
    if (!mayFollow || !x.ReadOperator(StatementArgs, operation, precedence, length)) break;
    StatementArgs.erase(0, length);
    while (OperatorTop > OperatorBase && OperatorStack[OperatorTop].Precedence >= precedence)
      ApplyOperator();
    if (!PushValue(operation)) {
      AbandonExpression(x);
      return false;
    }
    OperatorStack[OperatorTop].Precedence = precedence;
  }
  FinishExpression(t, ApplyOperator);
  return resultLiteral;
}

bool EnterPreparedEvaluation(int32_t depth) {
  // The room a nested activation needs covers what an evaluation needs.
  if (EvalNesting + depth >= MaxEvalNesting || NativeStackNearlyFull()) return false;
  // As entering and leaving one level would: evaluations marked abandoned
  // above the current level are forgotten.
  if (AbandonedUpTo > EvalNesting) AbandonedUpTo = EvalNesting;
  return true;
}

bool ResultFitsMode(uint8_t type, int mode) {
  return mode == EvalMode::String       ? (type == VT_STRING || type == VT_WIDESTRING)
         : mode == EvalMode::Reference  ? type == VT_REFERENCE
         : mode == EvalMode::WholeArray ? type == VT_WHOLEARRAY
                                        : !(type >= VT_REFERENCE && type <= 19);
}

bool TakeMissingArgument(char terminator) {
  const char t = terminator;
  if (t == TermListItem ||
      (!StatementArgs.empty() && (t == TermOneOperand || StatementArgs[0] != t)))
    return false;
  RaiseError(Err::TooFewParams, "");
  if (!StatementArgs.empty()) {
    StatementArgs.erase(0, 1);
    EvalResult.Delimiter = t;
  }
  return true;
}

void FinishExpression(char terminator, void (*applyOperator)()) {
  while (OperatorTop > OperatorBase) applyOperator();
  if (StatementArgs == ")" || StatementArgs == "()") StatementArgs.clear();
  if (StatementArgs.empty() && terminator == TermListItem) {
    LastItemFlag = 1;
    if (EvalResult.Delimiter != ',' && EvalResult.Delimiter != ';') EvalResult.Delimiter = ' ';
  }
}

bool EvalBracket(const TParStack& params, const std::string& text, int mode, char terminator) {
  EvalScratch& s = ScratchAt(EvalNesting);
  const int32_t savedBase = OperatorBase;
  OperatorBase = OperatorTop;
  s.BracketArgs.swap(StatementArgs);
  StatementArgs = text;
  const bool literal = EvalParam(params, terminator, mode);
  StatementArgs.swap(s.BracketArgs);
  OperatorBase = savedBase;
  return literal;
}
