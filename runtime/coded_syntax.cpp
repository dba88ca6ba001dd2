// Compiled code's spelling of expressions, as the evaluator and the
// prepared form read it: calls as "@" and a function byte, system variables
// as a type character and a code byte, word and multi-character operators as
// four-byte operator codes (the precedence the compiler wrote in each);
// literals, names and subscripts as text, without blanks around operands;
// declarations with type letters, methods and procedure addresses with the
// line indexes the compiler wrote into them.
#include "runtime/coded_syntax.h"

#include "core/codes/code_names.h"
#include "core/compiled_code_file.h"
#include "core/declarations.h"
#include "core/error_reporting.h"
#include "core/expr/entry_points.h"
#include "core/expr/scratch.h"
#include "core/number_operand.h"
#include "core/message_table.h"
#include "core/operator_list.h"
#include "core/operators.h"
#include "core/procedures.h"
#include "core/statement_state.h"
#include "core/system_vars.h"
#include "core/text_helpers.h"
#include "core/values.h"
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

constexpr int ParamIntCode = ListedFunctionCode("%");
constexpr int ParamLongCode = ListedFunctionCode("&");
constexpr int ParamFloatCode = ListedFunctionCode("!");

bool CodedOperator(const std::string& text, const TOperator*& operation, uint8_t& precedence,
                   size_t& length) {
  TCodeOperator op;
  if (!ReadOperatorCode(text, op) || !op.Operation) return false;
  operation = op.Operation;
  precedence = op.Precedence;
  length = op.Length;
  return true;
}

// "@", the function code of %, & or !, the slot's digits and ")".
bool CodedParamSlot(const std::string& w, uint8_t& type, int32_t& slot, std::string& digits) {
  if (w.size() < 4 || w[0] != '@' || w.back() != ')') return false;
  const int code = static_cast<uint8_t>(w[1]);
  if (code == ParamIntCode) type = VT_INT;
  else if (code == ParamLongCode) type = VT_LONG;
  else if (code == ParamFloatCode) type = VT_FLOAT;
  else return false;
  digits.assign(w, 2, w.size() - 3);
  return ReadSlotDigits(digits, slot);
}

// "@", the function code, the coded arguments and ")": the text between is
// what the evaluator hands the call. A user procedure's call by line target
// has its arguments after the 4 target bytes prepared, a built-in
// function's all of them.
CallReading CodedCall(TPreparedOperand& op, std::string& arguments) {
  const std::string& w = op.Written;
  if (w[0] != '@') return CallReading::NotACall;
  if (w.size() < 3 || w.back() != ')') return CallReading::Refused;
  op.Code = static_cast<uint8_t>(w[1]);
  op.Text.assign(w, 2, w.size() - 3);
  if (IsBuiltinFunctionCode(op.Code)) {
    arguments = op.Text;
    return CallReading::Builtin;
  }
  if (op.Code == FN_METHOD_CALL) {
    // "reference:arguments"; arguments naming members of the caller's
    // object ("*.") are respelt from the text on every call.
    const int colon = PosTopLevel(':', op.Text);
    if (colon == 0) return CallReading::Generic;
    arguments.assign(op.Text, size_t(colon), std::string::npos);
    if (arguments.find("*.") != std::string::npos) return CallReading::Generic;
    return CallReading::Method;
  }
  if (op.Code != FN_PROCEDURE_CALL || op.Text.size() < 4) return CallReading::Generic;
  op.Target = int32_t(DecodeTarget(op.Text, 0));
  arguments.assign(op.Text, 4, std::string::npos);
  return CallReading::Procedure;
}

// A type character and a code byte (a system variable; a DEF constant by
// its mark and line target), or a name the compiler left as text (a number
// constant): the evaluator hands the operand over as it stands, the
// type preset by the first character.
SystemVarReading CodedReadSystemVar(TPreparedOperand& op) {
  const std::string& w = op.Written;
  const char first = w[0];
  if (first != '!' && first != '$' && first != '%' && first != '&') return SystemVarReading::NotOne;
  if (w.size() < 2) return SystemVarReading::Refused;
  op.Text = w;
  op.ValueType = SystemVarPresetType(first);
  const int code = static_cast<uint8_t>(w[1]);
  if (code >= FirstSysvarCode && code <= LastSysvarCode) {
    const char* name = SysvarNameOf(code);
    if (!name) return SystemVarReading::Refused;
    if (SystemVarMayRunCode(name)) return SystemVarReading::RunsCode;
    return first == '$' || name[0] == '$' ? SystemVarReading::Value : SystemVarReading::Number;
  }
  return first == '$' ? SystemVarReading::Value : SystemVarReading::Number;
}

void CodedSystemVar(const TParStack&, int) { GetCodeSystemVar(); }

void CodedMember(const TParStack& params, int mode) { GetCodeMemberValue(params, mode); }

// The characters that end an operand at the top level, whatever the
// terminator: the one-character operators, the operator mark and ",;:".
struct TStopTable {
  bool Stops[256] = {};
  constexpr TStopTable() {
    for (int c = 0; c < 256; ++c) Stops[c] = IsOneCharOperator(static_cast<char>(c));
    for (const char* c = ",;:"; *c; ++c) Stops[static_cast<unsigned char>(*c)] = true;
    Stops[static_cast<unsigned char>(OperatorCodeMark)] = true;
  }
};
constexpr TStopTable OperandStops;

// A call is "@" and a function byte.
bool CodedCallAtFront(const std::string& text, size_t length) {
  return length > 0 && text[0] == '@';
}

// A call: StatementArgs begins with the operand "@", the function byte, the
// coded arguments and the closing bracket.
void CodedCallText(const TParStack& params, EvalScratch& s, size_t length) {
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

// An operator (a whole operator code) or a colon where an operand must
// begin; a stray byte of a damaged file counts as one character.
size_t CodedStrayOperator(const std::string& text) {
  if (!IsOperatorStart(text[0]) && text[0] != OperatorCodeMark) return 0;
  TCodeOperator op;
  return ReadOperatorCode(text, op) ? op.Length : 1;
}

// One step of the bracket scanners over coded text at s[i]: 1 when it opens
// a level, -1 when it closes one, else 0; i is left on the step's last byte.
// Coded text also opens a level with a call's "@", as FindCodeOperandEnd
// counts it; a literal, a call's function byte and a line target's bytes
// are skipped whatever they hold.
int CodedBracketStep(const std::string& s, size_t& i, bool& afterName) {
  const char c = s[i];
  const unsigned char u = static_cast<unsigned char>(c);
  if (c == '"') {
    ++i;
    while (i < s.size() && s[i] != '"') ++i;
    afterName = false;
    return 0;
  }
  if (c == '@' && !afterName) {
    ++i;
    if (i < s.size()) {
      const unsigned char code = static_cast<unsigned char>(s[i]);
      if (code == ProcedureTargetCode || code == DefFunctionCode) i += 4;
    }
    afterName = false;
    return 1;
  }
  if (u == DefTargetMark || u == DefFunctionCode || u == ProcedureTargetCode) {
    i += 4;
    afterName = false;
    return 0;
  }
  afterName = IsNameChar(c);
  return c == '(' || c == '[' ? 1 : c == ')' || c == ']' ? -1 : 0;
}

size_t CodedClosingBracket(const std::string& s, size_t open) {
  int depth = 0;
  bool afterName = false;  // the byte examined before was a name character
  for (size_t i = open; i < s.size(); ++i) {
    const int step = CodedBracketStep(s, i, afterName);
    depth += step;
    if (step < 0 && depth == 0) return i;
  }
  return std::string::npos;
}

int32_t CodedBracketNesting(const std::string& s, int32_t limit) {
  int32_t depth = 0, deepest = 0;
  bool afterName = false;
  for (size_t i = 0; i < s.size(); ++i) {
    depth += CodedBracketStep(s, i, afterName);
    if (depth > deepest && (deepest = depth) > limit) break;
  }
  return deepest;
}

bool CodedInDeclaration() {
  return CurrentStatementCode == STMT_DECLARE || CurrentStatementCode == STMT_PARAMETERS;
}

// A method item of a class carries its head line's index after the last
// "_" ("DRAW_12@"), which the member's name then loses ("DRAW@").
int32_t CodedMethodLine(const std::string& structName, std::string& name) {
  const std::string method = name.substr(0, name.size() - 1);
  const size_t cut = method.rfind('_');
  int32_t line = 0;
  if (cut == std::string::npos || !ReadInt32Text(method.substr(cut + 1), line)) {
    RaiseError(Err::BadStructDefinition, structName);
    return 0;
  }
  name = method.substr(0, cut) + "@";
  return line;
}

// A callback address names its procedure by the head line's index.
int32_t CodedProcedureHead(const std::string& name) { return ParseIntSafe(name); }

}  // namespace

const TExpressionSyntax CodedSyntax = {
    .OperandEnd = FindCodeOperandEnd,
    .ReadOperator = CodedOperator,
    .ReadParamSlot = CodedParamSlot,
    .ReadCall = CodedCall,
    .RunCall = RunCodedCall,
    .ClosingBracket = CodedClosingBracket,
    .BracketNesting = CodedBracketNesting,
    .Blanks = false,
    .ReadSystemVar = CodedReadSystemVar,
    .RunSystemVar = CodedSystemVar,
    .RunMember = CodedMember,
    .UpcaseMember = UpcaseOutsideSubscripts,
    .CallAtFront = CodedCallAtFront,
    .EvalCallText = CodedCallText,
    .UpcaseSystemVar = nullptr,
    .StrayOperatorLength = CodedStrayOperator,
    .InDeclaration = CodedInDeclaration,
    .SignBeforeMissingTest = true,
    .DropsClosingBracket = false,
    .LiteralOfLast = true,
    .AbandonsEnclosing = false,
    .StackReserve = NestedActivationReserve,
    .CodeBytes = true,
    .TypeSeparator = '|',
    .TypeOfWord = TypeOfTypeLetter,
    .MethodLine = CodedMethodLine,
    .ProcedureHead = CodedProcedureHead,
};

int FindCodeOperandEnd(const std::string& s, char terminator) {
  const char t = OperandEndStop(terminator);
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
