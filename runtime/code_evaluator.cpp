// EvalCodeParam: one coded expression off the front of StatementArgs into
// EvalResult. Operands are read one after another; after each, an operator
// may follow, which first reduces the waiting entries of at least its
// precedence and then waits on the shared operator stack with its left
// operand. Brackets, calls and subscripts are evaluated by nested calls that
// move the operator-stack base up first, so an inner expression never
// reduces what its caller left waiting.
#include "runtime/code_evaluator.h"

#include <cstring>

#include "core/settings.h"
#include "core/arrays.h"
#include "core/codes/code_names.h"
#include "core/error_reporting.h"
#include "core/eval_scratch.h"
#include "core/upcalls.h"
#include "core/message_table.h"
#include "core/number_operand.h"
#include "core/operand_read.h"
#include "core/operators.h"
#include "core/procedures.h"
#include "core/scrambler.h"
#include "core/statement_state.h"
#include "core/string_escapes.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "runtime/code_executor.h"
#include "runtime/code_functions.h"
#include "runtime/code_operators.h"
#include "runtime/code_sysvars.h"

void UpcaseOutsideSubscripts(std::string& text) {
  int depth = 0;
  for (char& c : text) {
    if (c == '[') ++depth;
    else if (c == ']') --depth;
    if (depth > 0) continue;
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) c = char(u - 32);
  }
}

namespace {

constexpr char OperatorCodeMark = CodedOperatorMark;
constexpr unsigned char ProcedureTargetCode = FN_PROCEDURE_CALL;
constexpr unsigned char DefTargetMark = static_cast<unsigned char>(CodedDefMark);
constexpr unsigned char DefFunctionCode = FN_DEF_FUNCTION_CALL;


// The characters that end an operand at the top level, whatever the
// terminator.
struct TStopTable {
  bool Stops[256] = {};
  constexpr TStopTable() {
    for (const char* c = "*-/+\\^,;><=:"; *c; ++c) Stops[static_cast<unsigned char>(*c)] = true;
    Stops[static_cast<unsigned char>(OperatorCodeMark)] = true;
  }
};
constexpr TStopTable OperandStops;

bool IsDeclarationStatement() {
  return CurrentStatementCode == STMT_DECLARE || CurrentStatementCode == STMT_PARAMETERS;
}

void RaiseNotDeclared() {
  if (!IsDeclarationStatement()) RaiseError(Err::VarNotDeclared, OperandName);
}


// A string literal: op with its quotes. In mode 9 the escapes stay for the
// caller: only a doubled backslash becomes one.
void ReadLiteral(const std::string& op, int mode, std::string& scratch) {
  TRPar& r = EvalResult;
  r.ValueType = VT_STRING;
  const size_t n = op.size() - 2;
  if (Settings.Escape <= 0 || op.find('\\') == std::string::npos) {
    r.Text.assign(op, 1, n);
  } else if (mode == EvalMode::RawString) {
    r.Text = ReplaceAll(op.substr(1, n), "\\\\", "\\");
  } else {
    scratch.assign(op, 1, n);
    ExpandEscapes(scratch, r.Text);
  }
}

void ReadElementOperand(const TParStack& params, std::string& op) {
  TArrInfo info;
  const char delimiter = EvalResult.Delimiter;
  const int32_t savedBase = OperatorBase;
  OperatorBase = OperatorTop;
  ParseCodeIndex(params, op, info);
  OperatorBase = savedBase;
  EvalResult.Clear();
  EvalResult.Delimiter = delimiter;
  UpcaseVarName(op);
  const int32_t index = FindArrayNewest(op);
  if (index > 0) ReadArrayElement(index, info);
  else RaiseNotDeclared();
}

// Reads a plain operand (neither bracket nor call) into EvalResult. Returns
// true for a string literal.
bool ReadPlainOperand(const TParStack& params, EvalScratch& s, int mode) {
  std::string& op = s.Operand;
  TRPar& r = EvalResult;
  OperandName = op;
  if (op.empty()) return false;  // an empty list item has no value
  const size_t n = op.size();
  if (n >= 2 && op.front() == '"' && op.back() == '"') {
    ReadLiteral(op, mode, s.Key);
    return true;
  }
  const char first = op[0];
  if (first == '!' || first == '$' || first == '%' || first == '&') {
    r.Text = op;
    r.ValueType = first == '$' ? VT_STRING : first == '%' ? VT_INT : first == '&' ? VT_LONG : VT_FLOAT;
    GetCodeSystemVar();
    return false;
  }
  if (ReadNumberOperand(op)) return false;
  if (n >= 2 && op[n - 1] == ']' && op[n - 2] == '[') {  // a whole array
    op.resize(n - 2);
    UpcaseVarName(op);
    const int32_t index = FindArrayNewest(op);
    if (index > 0) {
      r.IntValue = index;
      r.ValueType = VT_WHOLEARRAY;
    } else {
      RaiseNotDeclared();
    }
    return false;
  }
  if (op[n - 1] == ']') {
    ReadElementOperand(params, op);
    return false;
  }
  UpcaseOutsideSubscripts(op);
  if (IsAreaMemberRefUpper(op)) {
    r.Text = op;
    GetCodeMemberValue(params, mode);
    return false;
  }
  s.Key = op;
  ScrambleText(s.Key, NameScrambleKey);
  const int32_t index = FindVarNewest(s.Key);
  if (index > 0) ReadSimpleVariable(index, mode);
  else RaiseNotDeclared();
  return false;
}

// A bracketed expression: StatementArgs begins with the operand "(...)" of
// `length` bytes; afterwards it holds the text after the operand.
void ReadCodeBracket(const TParStack& params, EvalScratch& s, size_t length, int mode) {
  if (length == 2 && StatementArgs[1] == ')') {
    StatementArgs.clear();
    return;
  }
  s.Rest.assign(StatementArgs, length, std::string::npos);
  StatementArgs.resize(length);
  StatementArgs.erase(0, 1);
  const int32_t savedBase = OperatorBase;
  OperatorBase = OperatorTop;
  EvalCodeParam(params, ')', mode);
  OperatorBase = savedBase;
  StatementArgs.swap(s.Rest);
}

// A call: StatementArgs begins with the operand "@", the function byte, the
// coded arguments and the closing bracket.
void ReadCodeCall(const TParStack& params, EvalScratch& s, size_t length) {
  s.Rest.assign(StatementArgs, length, std::string::npos);
  const uint8_t code = length >= 2 ? static_cast<uint8_t>(StatementArgs[1]) : 0;
  if (length > 2) {
    StatementArgs.resize(length - 1);
    StatementArgs.erase(0, 2);
  } else {
    StatementArgs.clear();
  }
  const int32_t savedBase = OperatorBase;
  OperatorBase = OperatorTop;
  CallCodeFunction(code, params);
  OperatorBase = savedBase;
  StatementArgs.swap(s.Rest);
  if (EvalResult.ValueType == VT_INT) EvalResult.Int64Value = EvalResult.IntValue;
}

// Takes a plain operand of `length` bytes off StatementArgs by the
// terminator's rule; may turn mayFollow off.
void TakePlainOperand(char t, size_t length, bool& mayFollow) {
  TRPar& r = EvalResult;
  StatementArgs.erase(0, length);
  if (t == TermListItem) {
    if (StatementArgs.empty()) {
      LastItemFlag = 1;
      mayFollow = false;
    }
  } else if (t == TermOneOperand) {
    if (!StatementArgs.empty()) {
      r.Delimiter = StatementArgs[0];
      StatementArgs.erase(0, 1);
    }
  } else {
    r.Delimiter = t;
    if (!StatementArgs.empty() && StatementArgs[0] == t) StatementArgs.erase(0, 1);
  }
}

// One operand with its sign, its type check and the end-of-expression test.
// Returns whether an operator may follow; literal tells whether it was a
// string literal.
bool ReadCodeOperand(const TParStack& params, char t, int& mode, bool& literal) {
  TRPar& r = EvalResult;
  literal = false;
  bool negate = false;
  if (!StatementArgs.empty() && (StatementArgs[0] == '-' || StatementArgs[0] == '+')) {
    negate = StatementArgs[0] == '-';
    StatementArgs.erase(0, 1);
  }
  // An operand cannot begin with an operator or a colon: each one (an
  // operator code whole) is reported and skipped, so the evaluation always
  // advances, also over a stray byte of a damaged file.
  while (!StatementArgs.empty() && (IsOperatorStart(StatementArgs[0]) ||
                                    StatementArgs[0] == OperatorCodeMark)) {
    RaiseError(Err::BadOperator, "");
    TCodeOperator op;
    StatementArgs.erase(0, ReadOperatorCode(StatementArgs, op) ? op.Length : 1);
  }
  r.Clear();
  if (TakeMissingArgument(t)) return false;

  const size_t length = size_t(FindCodeOperandEnd(StatementArgs, t) - 1);
  bool mayFollow = length < StatementArgs.size() &&
                   (t == TermRest || StatementArgs[length] != t) && t != TermOneOperand;
  EvalScratch& s = ScratchAt(EvalNesting);
  if (length > 0 && StatementArgs[0] == '(') {
    ReadCodeBracket(params, s, length, mode);
  } else if (length > 0 && StatementArgs[0] == '@') {
    ReadCodeCall(params, s, length);
  } else {
    s.Operand.assign(StatementArgs, 0, length);
    TakePlainOperand(t, length, mayFollow);
    literal = ReadPlainOperand(params, s, mode);
  }

  NormalizeResultInPlace(r);
  if (mode == EvalMode::RawString) mode = EvalMode::String;
  if (negate) NegateResult(r);
  if (!ResultFitsMode(r.ValueType, mode)) RaiseError(Err::WrongParamType, OperandName);

  if (StatementArgs.empty()) return false;
  const char c = StatementArgs[0];
  if (c == ',' || c == ';' || (c == t && t != TermListItem && t != TermOneOperand)) {
    r.Delimiter = c;
    StatementArgs.erase(0, 1);
    return false;
  }
  return mayFollow;
}

// Too deep a nesting of brackets, calls and subscripts: reported, and the
// rest of the text is dropped.
bool RefuseNesting() {
  if (EvalNesting <= MaxEvalNesting && !NativeStackNearlyFull()) return false;
  RaiseError(Err::NestingTooDeep, "");
  StatementArgs.clear();
  EvalResult.Clear();
  return true;
}

}  // namespace

bool EvalCodeParam(const TParStack& params, char t, int mode) {
  TCodeEvalNesting nesting;
  if (RefuseNesting()) return false;
  bool literal = false;
  for (;;) {
    const bool mayFollow = ReadCodeOperand(params, t, mode, literal);
    TCodeOperator op;
    if (!mayFollow || !ReadOperatorCode(StatementArgs, op)) break;
    StatementArgs.erase(0, op.Length);
    while (OperatorTop > OperatorBase && OperatorStack[OperatorTop].Precedence >= op.Precedence)
      ApplyCodeOperator();
    if (!PushCodeValue(op)) {
      OperatorTop = OperatorBase;
      StatementArgs.clear();
      EvalResult.Clear();
      return false;
    }
  }
  FinishExpression(t, ApplyCodeOperator);
  return literal;
}

int FindCodeOperandEnd(const std::string& s, char terminator) {
  const char t = (terminator == TermListItem || terminator == TermOneOperand ||
                  terminator == TermRest)
                     ? 0
                     : terminator;
  const int len = static_cast<int>(s.size());
  int depth = 0;
  bool afterName = false;  // the byte examined before was a name character
  for (int p = NumberTextStop(s, 0); p <= len; ++p) {
    const char c = s[size_t(p - 1)];
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"') {  // a literal runs to its closing quote
      ++p;
      while (p <= len && s[size_t(p - 1)] != '"') ++p;
      afterName = false;
      continue;
    }
    if (c == '@' && !afterName) {
      // A call: its function byte, and the line target of a user function
      // or DEF function, are skipped.
      ++depth;
      ++p;
      if (p <= len) {
        const unsigned char code = static_cast<unsigned char>(s[size_t(p - 1)]);
        if (code == ProcedureTargetCode || code == DefFunctionCode) p += 4;
      }
      afterName = false;
      continue;
    }
    if (u == DefTargetMark || u == DefFunctionCode || u == ProcedureTargetCode) {
      p += 4;  // a line target follows
      afterName = false;
      continue;
    }
    if (c == '(' || c == '[') {
      ++depth;
    } else if (depth == 0 && ((t != 0 && c == t) || OperandStops.Stops[u])) {
      return p;
    } else if (c == ')' || c == ']') {
      --depth;
    }
    afterName = IsNameChar(c);
  }
  return len + 1;
}

void SkipCodePastDelimiter(char separator) {
  EvalResult.Delimiter = ' ';
  if (StatementArgs.empty()) {
    RaiseError(Err::TooFewParams, "");
    return;
  }
  const int p = PosTopLevel(separator, StatementArgs);
  if (p == 0) StatementArgs.clear();
  else StatementArgs.erase(0, size_t(p));
}

void ParseCodeIndex(const TParStack& params, std::string& name, TArrInfo& info) {
  const char savedDelimiter = EvalResult.Delimiter;
  ResetArrayInfo(info);
  const size_t open = name.find('[');
  if (open == std::string::npos) {
    RaiseError(Err::BadVarName, name);
    return;
  }
  const size_t last = name.size() - 1;
  if (last <= open + 1) {
    info.Index1 = info.Index2 = info.Index3 = -1;
    info.NoIndex = true;
  } else {
    std::string& callerArgs = ScratchAt(EvalNesting).IndexArgs;
    callerArgs.swap(StatementArgs);
    StatementArgs.assign(name, open + 1, last - open - 1);
    StatementArgs.push_back(',');
    const int32_t savedBase = OperatorBase;
    OperatorBase = OperatorTop;
    while (!StatementArgs.empty()) {
      const size_t before = StatementArgs.size();
      EvalCodeParam(params, ',', EvalMode::Any);
      AddSubscriptValue(info);
      if (StatementArgs.size() >= before) break;  // nothing taken: give up
    }
    OperatorBase = savedBase;
    StatementArgs.swap(callerArgs);
  }
  name.resize(open);
  EvalResult.Delimiter = savedDelimiter;
}
