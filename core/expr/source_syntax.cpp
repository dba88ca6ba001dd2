// The interpreter's source text as the evaluator and the prepared form read
// it: its operator reader, its reading of the parameter functions, of
// function calls and of system variables, and the call of a function read
// from the text. Kept apart from the engine, since the calls reach the
// function dispatcher and, through it, every built-in function.
#include "core/expr/entry_points.h"
#include "core/expr/let.h"

#include <windows.h>

#include "core/call_forms.h"
#include "core/declarations.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/scratch.h"
#include "core/function_dispatch.h"
#include "core/member_access.h"
#include "core/message_table.h"
#include "core/old_function_names.h"
#include "core/operator_list.h"
#include "core/operators.h"
#include "core/procedures.h"
#include "core/statement_state.h"
#include "core/structures.h"
#include "core/system_vars.h"
#include "core/text_helpers.h"
#include "core/upcalls.h"

namespace {

// Source text opens a level with "(" or "[" only.
size_t SourceClosingBracket(const std::string& text, size_t open) {
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(' || c == '[') ++depth;
    else if ((c == ')' || c == ']') && --depth == 0) return i;
  }
  return std::string::npos;
}

int32_t SourceBracketNesting(const std::string& text, int32_t limit) {
  int32_t depth = 0, deepest = 0;
  for (const char c : text) {
    if (c == '(' || c == '[') {
      if (++depth > deepest && (deepest = depth) > limit) break;
    } else if (c == ')' || c == ']') {
      --depth;
    }
  }
  return deepest;
}

bool SourceOperator(const std::string& text, const TOperator*& operation, uint8_t& precedence,
                    size_t& length) {
  const TOperator* o = ReadOperator(text);
  if (!o) return false;
  operation = o;
  precedence = o->Precedence;
  length = o->Length;
  return true;
}

// %(n), &(n) or !(n) as the interpreter reads a call of a parameter
// function, n written as digits.
bool SourceParamSlot(const std::string& w, uint8_t& type, int32_t& slot, std::string& digits) {
  if (w.size() < 4 || w[1] != '(' || w.back() != ')') return false;
  switch (w[0]) {
    case '%': type = VT_INT; break;
    case '&': type = VT_LONG; break;
    case '!': type = VT_FLOAT; break;
    default: return false;
  }
  digits.assign(w, 2, w.size() - 3);
  TrimInPlace(digits);
  return ReadSlotDigits(digits, slot);
}

// A call as the interpreter's evaluator reads one: the name before the
// first top-level "(" without an "@", upper-cased, and the text after it
// without the closing bracket, both trimmed and an old function name
// rewritten. The arguments of a built-in function (not a parameter
// function) are prepared, those of a name that is none nor holds a ".",
// which may be a user procedure, and those of a name with a ".", which may
// be a method, unless they name members of the caller's object ("*.").
CallReading SourceReadCall(TPreparedOperand& op, std::string& arguments) {
  const std::string& w = op.Written;
  if (w[0] != '@' && !IsFunctionCall(w)) return CallReading::NotACall;
  if (w.back() != ')') return CallReading::Refused;
  const std::string text(w, 0, w.size() - 1);
  const int open = PosTopLevel('(', text);
  if (open == 0) return CallReading::Refused;
  std::string name(text, 0, size_t(open - 1));
  if (!name.empty() && name[0] == '@') name.erase(0, 1);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  TrimInPlace(name);
  std::string args(text, size_t(open));
  TrimInPlace(args);
  RewriteOldFunctionName(name, args);
  op.Key = std::move(name);
  op.Text = std::move(args);
  if (op.Key.empty() || IsParamFunctionName(op.Key)) return CallReading::Generic;
  if (op.Key.find('.') != std::string::npos) {
    if (op.Text.find("*.") != std::string::npos) return CallReading::Generic;
    arguments = op.Text;
    return CallReading::Method;
  }
  arguments = op.Text;
  return FindBuiltinHandler(op.Key) ? CallReading::Builtin : CallReading::Procedure;
}

// An operand beginning with "!", "$", "%" or "&", as the interpreter's
// evaluator reads one: it upper-cases the operand with the system's locale
// upper-casing and presets the type by the first character. Prepared only
// when a name of ASCII letters, digits and "_" follows.
SystemVarReading SourceReadSystemVar(TPreparedOperand& op) {
  const std::string& w = op.Written;
  const char first = w[0];
  if (first != '!' && first != '$' && first != '%' && first != '&') return SystemVarReading::NotOne;
  if (w.size() < 2) return SystemVarReading::Refused;
  for (size_t i = 1; i < w.size(); ++i)
    if (!IsNameChar(w[i])) return SystemVarReading::Refused;
  op.Text = w;
  CharUpperBuffA(op.Text.data(), static_cast<DWORD>(op.Text.size()));
  op.ValueType = SystemVarPresetType(first);
  if (SystemVarMayRunCode(op.Text)) return SystemVarReading::RunsCode;
  // A name that is none of the list is a number with a base prefix or a DEF
  // constant: a number unless it begins with "$".
  return first == '$' ? SystemVarReading::Value : SystemVarReading::Number;
}

void SourceSystemVar(const TParStack& params, int) { Upcalls.GetSystemVar(params); }

bool SourceCallAtFront(const std::string& text, size_t) {
  return !text.empty() && (text[0] == '@' || IsFunctionCall(text));
}

// A function call: StatementArgs begins with the operand name(args) of
// `length` characters; afterwards it holds the text after the operand.
void SourceCallText(const TParStack& params, EvalScratch& s, size_t length) {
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

// The system's locale upper-casing, in place.
void LocaleUpperInPlace(std::string& text) {
  if (!text.empty()) CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
}

size_t SourceStrayOperator(const std::string& text) { return IsOperatorStart(text[0]) ? 1 : 0; }

// The running statement's keyword: left out of StatementKeyword while the
// statement runs from its prepared form.
bool SourceInDeclaration() {
  return IsDeclarationKeyword(StatementPreparedKeyword ? *StatementPreparedKeyword
                                                       : StatementKeyword);
}

}  // namespace

const TExpressionSyntax SourceSyntax = {
    .OperandEnd = FindOperandEnd,
    .ReadOperator = SourceOperator,
    .ReadParamSlot = SourceParamSlot,
    .ReadCall = SourceReadCall,
    .RunCall = RunSourceCall,
    .ClosingBracket = SourceClosingBracket,
    .BracketNesting = SourceBracketNesting,
    .Blanks = true,
    .ReadSystemVar = SourceReadSystemVar,
    .RunSystemVar = SourceSystemVar,
    .RunMember = GetMemberValue,
    .UpcaseMember = UpcaseVarName,
    .CallAtFront = SourceCallAtFront,
    .EvalCallText = SourceCallText,
    .UpcaseSystemVar = LocaleUpperInPlace,
    .StrayOperatorLength = SourceStrayOperator,
    .InDeclaration = SourceInDeclaration,
    .SignBeforeMissingTest = false,
    .DropsClosingBracket = true,
    .LiteralOfLast = false,
    .AbandonsEnclosing = true,
    .StackReserve = uintptr_t(1) << 20,
    .CodeBytes = false,
    .TypeSeparator = ' ',
    .TypeOfWord = TypeOfTypeWord,
    .MethodLine = FindMethodHeadLine,
    .ProcedureHead = FindStartProcedure,
};

const TExpressionSyntax* ExecutorSyntax = &SourceSyntax;

void PrepareLet(TPreparedLet& let, const std::string& args) {
  PrepareLet(let, args, args.find('='), SourceSyntax);
}
