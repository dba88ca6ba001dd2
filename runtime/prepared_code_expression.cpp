// The coded syntax of prepared expressions: the coded evaluator's own
// operand scanner and operator reader, the coded call of a parameter
// function, the coded calls of functions and the coded system variables.
#include "runtime/prepared_code_expression.h"

#include "core/codes/code_names.h"
#include "core/compiled_code_file.h"
#include "core/operators.h"
#include "core/text_helpers.h"
#include "core/system_vars.h"
#include "core/values.h"
#include "runtime/code_evaluator.h"
#include "runtime/code_functions.h"
#include "runtime/code_operators.h"
#include "runtime/code_sysvars.h"

namespace {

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
// constant): the coded evaluator hands the operand over as it stands, the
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

}  // namespace

const TExpressionSyntax CodedSyntax = {
    FindCodeOperandEnd, CodedOperator,      CodedParamSlot, CodedCall,  RunCodedCall,
    false,              CodedReadSystemVar, CodedSystemVar, CodedMember,
    UpcaseOutsideSubscripts};
