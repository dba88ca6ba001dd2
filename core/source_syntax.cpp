// The interpreter's syntax of prepared expressions: its operator reader, its
// reading of the parameter functions, of function calls and of system
// variables in source text. Kept apart from the engine, since the calls
// reach the function dispatcher and, through it, every built-in function.
#include "core/prepared_expression.h"

#include <windows.h>

#include "core/call_forms.h"
#include "core/eval_scratch.h"
#include "core/evaluator.h"
#include "core/function_dispatch.h"
#include "core/member_access.h"
#include "core/old_function_names.h"
#include "core/operators.h"
#include "core/system_vars.h"
#include "core/text_helpers.h"
#include "core/upcalls.h"

namespace {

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

}  // namespace

const TExpressionSyntax SourceSyntax = {
    FindOperandEnd, SourceOperator,      SourceParamSlot, SourceReadCall, RunSourceCall,
    true,           SourceReadSystemVar, SourceSystemVar, GetMemberValue,
    UpcaseVarName};

void PrepareLet(TPreparedLet& let, const std::string& args) {
  PrepareLet(let, args, args.find('='), SourceSyntax);
}
