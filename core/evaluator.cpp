// EvalParam: one expression off the front of StatementArgs into EvalResult.
// Operands are read one after another; after each, an operator may follow,
// which first reduces the waiting entries of at least its precedence and
// then waits on the operator stack with its left operand. Brackets, function
// arguments and subscripts are evaluated by nested calls that move the
// operator-stack base up first, so an inner expression never reduces what
// its caller left waiting.
#include "core/evaluator.h"

#include <windows.h>

#include <cstring>
#include <deque>

#include "core/member_access.h"
#include "core/settings.h"
#include "core/arrays.h"
#include "core/call_forms.h"
#include "core/error_reporting.h"
#include "core/eval_scratch.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/upcalls.h"
#include "core/message_table.h"
#include "core/number_operand.h"
#include "core/old_function_names.h"
#include "core/operand_read.h"
#include "core/operators.h"
#include "core/prepared_expression.h"
#include "core/prepared_items.h"
#include "core/procedures.h"
#include "core/scrambler.h"
#include "core/stack_room.h"
#include "core/statement_state.h"
#include "core/string_escapes.h"
#include "core/text_helpers.h"
#include "core/variables.h"

std::string OperandName;
int32_t EvalNesting = 0;

namespace {

std::deque<EvalScratch> Scratch;

// An expression is abandoned (operator stack full, nesting too deep) by
// marking every evaluation now running at or below the current level: each
// of them drops its waiting operators and its text when control comes back
// to it. Evaluations started later, at any level, run normally.
int32_t AbandonedUpTo = 0;

bool IsAbandoned() { return AbandonedUpTo >= EvalNesting; }

void AbandonExpression() {
  AbandonedUpTo = EvalNesting;
  OperatorTop = OperatorBase;
  StatementArgs.clear();
  EvalResult.Clear();
}

// Room left on the native stack below which no further nesting starts: the
// evaluation also nests through function handlers and nested executor runs.
constexpr uintptr_t StackReserve = 1u << 20;

bool NativeStackLow() {
  const uintptr_t bottom = NativeStackBottom();
  if (bottom == 0) return false;
  char probe = 0;
  return reinterpret_cast<uintptr_t>(&probe) < bottom + StackReserve;
}

void RaiseNotDeclared(const std::string& operand) {
  if (!IsDeclarationKeyword(StatementKeyword)) RaiseError(Err::VarNotDeclared, operand);
}

// Locale upper-casing of a system-variable operand, in place.
void LocaleUpperInPlace(std::string& text) {
  if (!text.empty()) CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
}

// Clears what the subscripts left in EvalResult, keeping the operand's delimiter.
void ClearKeepingDelimiter() {
  const char delimiter = EvalResult.Delimiter;
  EvalResult.Clear();
  EvalResult.Delimiter = delimiter;
}

// Whether the operand of `length` characters at the front of text, which
// begins with "(", is "()" with blanks around.
bool IsEmptyBracket(const std::string& text, size_t length) {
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

// A function call: StatementArgs begins with the operand name(args) of
// `length` characters; afterwards it holds the text after the operand.
void ReadFunctionCall(const TParStack& params, EvalScratch& s, size_t length) {
  s.Rest.assign(StatementArgs, length, std::string::npos);
  StatementArgs.resize(length);
  TrimInPlace(StatementArgs);
  if (!StatementArgs.empty()) StatementArgs.pop_back();  // the closing bracket
  const int open = PosTopLevel('(', StatementArgs);
  if (open == 0) {
    StatementArgs.swap(s.Rest);
    RaiseError(Err::FunctionArgMissing, "");
    return;
  }
  s.Name.assign(StatementArgs, 0, size_t(open - 1));
  if (!s.Name.empty() && s.Name[0] == '@') s.Name.erase(0, 1);
  for (char& c : s.Name)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  TrimInPlace(s.Name);
  StatementArgs.erase(0, size_t(open));
  TrimInPlace(StatementArgs);
  RewriteOldFunctionName(s.Name, StatementArgs);
  const int32_t savedBase = OperatorBase;
  OperatorBase = OperatorTop;
  Upcalls.CallFunction(params, s.Name);
  OperatorBase = savedBase;
  StatementArgs.swap(s.Rest);
  if (EvalResult.ValueType == VT_INT) EvalResult.Int64Value = EvalResult.IntValue;
}

// Recognises and reads a plain operand (neither bracket nor call), which
// s.Operand holds trimmed. Returns true for a string literal.
bool ReadPlainOperand(const TParStack& params, EvalScratch& s, int mode) {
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
    LocaleUpperInPlace(r.Text);
    r.ValueType = first == '$' ? VT_STRING : first == '%' ? VT_INT : first == '&' ? VT_LONG : VT_FLOAT;
    Upcalls.GetSystemVar(params);
    return false;
  }
  if (ReadNumberOperand(op)) return false;
  const size_t n = op.size();
  if (n >= 2 && op[n - 1] == ']' && op[n - 2] == '[') {  // a whole array
    op.resize(n - 2);
    TrimInPlace(op);
    UpcaseVarName(op);
    const int32_t index = FindArrayNewest(op);
    if (index > 0) {
      r.IntValue = index;
      r.ValueType = VT_WHOLEARRAY;
    } else {
      RaiseNotDeclared(OperandName);
    }
    return false;
  }
  if (op[n - 1] == ']') {  // an array or hash element
    const int32_t savedBase = OperatorBase;
    OperatorBase = OperatorTop;
    ParseIndex(params, op, s.Info);
    OperatorBase = savedBase;
    ClearKeepingDelimiter();
    if (IsAbandoned()) return false;
    UpcaseVarName(op);
    const int32_t index = FindArrayNewest(op);
    if (index > 0) ReadArrayElement(index, s.Info);
    else RaiseNotDeclared(OperandName);
    return false;
  }
  UpcaseVarName(op);
  if (IsAreaMemberRefUpper(op)) {
    r.Text = op;
    GetMemberValue(params, mode);
    return false;
  }
  s.Key = op;
  ScrambleText(s.Key, NameScrambleKey);
  const int32_t index = FindVarNewest(s.Key);
  if (index > 0) ReadSimpleVariable(index, mode);
  else RaiseNotDeclared(OperandName);
  return false;
}

// Steps of one operand: sign, operand end, recognition, normalisation,
// negation, type check and the end-of-expression test. Returns whether an
// operator may follow; literal tells whether it was a string literal.
bool ReadOperand(const TParStack& params, char t, int& mode, bool& literal) {
  EvalScratch& s = ScratchAt(EvalNesting);
  TRPar& r = EvalResult;
  r.Clear();
  TrimInPlace(StatementArgs);
  if (TakeMissingArgument(t)) return false;
  bool negate = false;
  if (!StatementArgs.empty() && (StatementArgs[0] == '-' || StatementArgs[0] == '+')) {
    negate = StatementArgs[0] == '-';
    StatementArgs.erase(0, 1);
    TrimInPlace(StatementArgs);
  }
  // An operand cannot begin with an operator or a colon: each such
  // character is reported and skipped, so list statements always advance.
  while (!StatementArgs.empty() && IsOperatorStart(StatementArgs[0])) {
    RaiseError(Err::BadOperator, "");
    StatementArgs.erase(0, 1);
    TrimInPlace(StatementArgs);
  }

  const int e = FindOperandEnd(StatementArgs, t);
  const size_t length = size_t(e - 1);
  bool mayFollow = length < StatementArgs.size() &&
                   (t == TermRest || StatementArgs[length] != t) && t != TermOneOperand;

  if (length > 0 && StatementArgs[0] == '(') {
    if (IsEmptyBracket(StatementArgs, length)) StatementArgs.clear();
    else ReadBracket(params, s, length, mode);
  } else if (!StatementArgs.empty() && (StatementArgs[0] == '@' || IsFunctionCall(StatementArgs))) {
    ReadFunctionCall(params, s, length);
  } else {
    s.Operand.assign(StatementArgs, 0, length);
    TrimInPlace(s.Operand);
    OperandName = s.Operand;
    StatementArgs.erase(0, length);
    if (t == TermOneOperand) {
      TrimInPlace(StatementArgs);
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
    if (!s.Operand.empty() && s.Operand.back() == ')') {
      s.Operand.pop_back();
      TrimInPlace(s.Operand);
    }
    literal = ReadPlainOperand(params, s, mode);
  }
  if (IsAbandoned()) return false;

  NormalizeResultInPlace(r);
  if (mode == EvalMode::RawString) mode = EvalMode::String;
  if (negate) NegateResult(r);
  TrimInPlace(StatementArgs);
  if (!ResultFitsMode(r.ValueType, mode)) RaiseError(Err::WrongParamType, OperandName);

  if (StatementArgs.empty()) return false;
  const char c = StatementArgs[0];
  if (c == ',' || c == ';' ||
      (c == t && t != TermListItem && t != TermOneOperand && t != TermRest)) {
    r.Delimiter = c;
    StatementArgs.erase(0, 1);
    TrimInPlace(StatementArgs);
    return false;
  }
  return mayFollow;
}

}  // namespace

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
  if (StatementItems) {
    bool literal = false;
    if (EvalStatementItem(params, t, mode, literal)) return literal;
  }
  if (ArgumentCall && EvalNesting == ArgumentCallNesting) {
    bool literal = false;
    if (EvalRunningCallArgument(params, t, mode, literal)) return literal;
  }
  if (CompiledCodeMode && Upcalls.CodeEvalParam) return Upcalls.CodeEvalParam(params, t, mode);
  const TEvalLevel level;
  if (EvalNesting > MaxEvalNesting || NativeStackLow()) {
    RaiseError(Err::NestingTooDeep, "");
    AbandonExpression();
    return false;
  }
  bool firstLiteral = false;
  bool first = true;
  for (;;) {
    bool literal = false;
    const bool mayFollow = ReadOperand(params, t, mode, literal);
    if (IsAbandoned()) {
      AbandonExpression();
      return false;
    }
    if (first) firstLiteral = literal;
    first = false;
    if (!mayFollow) break;
    const TOperator* op = ReadOperator(StatementArgs);
    if (!op) break;
    StatementArgs.erase(0, op->Length);
    while (OperatorTop > OperatorBase && OperatorStack[OperatorTop].Precedence >= op->Precedence)
      ApplyOperator();
    if (!PushValue(op)) {
      AbandonExpression();
      return false;
    }
  }
  FinishExpression(t, ApplyOperator);
  return firstLiteral;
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
