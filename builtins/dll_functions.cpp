// The built-in functions of DLL calls: CALL and EXTERNAL (a call by address,
// a call into a DLL loaded for that one call), USEDLL (a DLL the program holds
// until FREEDLL), IMPORTFUNC and IMPORTDLL (functions entered into the
// imported-function table) and PROCADDR (a callback entry point bound to a
// program procedure). Calls return the whole 64-bit result register as a
// value of type 5; its 32-bit form is the low half, so a pointer result above
// 4 GiB survives.
#include <string>

#include "builtins/dll_calls.h"
#include "builtins/dll_function_calls.h"
#include "builtins/dll_import.h"
#include "builtins/dll_library.h"
#include "builtins/dll_modules.h"
#include "core/activation.h"
#include "core/callback_slots.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"

namespace {

std::string ReadText(const TParStack& params, char terminator) {
  EvalParam(params, terminator, EvalMode::String);
  return EvalResult.Text;
}

int64_t ReadInt64(const TParStack& params, char terminator) {
  EvalParam(params, terminator, EvalMode::Any);
  return NormalizeResult(EvalResult).Int64Value;
}

}  // namespace

void FnCall(TFunctionCall& call) {
  call.FunctionFound = true;
  const char delimiter = FirstArgDelimiter(StatementArgs);
  const int64_t address = ReadInt64(call.Params, delimiter);
  TDllArgs args;
  if (delimiter == ',') ReadDllCallArguments(call.Params, args);
  SetInt64Result(CallDllFunction(Settings.CallConv, address, args));
}

void FnExternal(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string dll = ReadText(call.Params, ',');
  TDllLibrary library;
  if (!library.Load(dll)) {
    SetInt64Result(0);
    return;
  }
  const char delimiter = FirstArgDelimiter(StatementArgs);
  const std::string function = ReadText(call.Params, delimiter);
  const int64_t address = library.Find(function);
  if (address == 0) {
    SetInt64Result(0);
    return;
  }
  TDllArgs args;
  if (delimiter == ',') ReadDllCallArguments(call.Params, args);
  SetInt64Result(CallDllFunction(Settings.CallConv, address, args));
}

void FnUseDll(TFunctionCall& call) {
  call.FunctionFound = true;
  SetInt64Result(UseDll(ReadText(call.Params, ')')));
}

void FnImportFunc(TFunctionCall& call) {
  call.FunctionFound = true;
  const int64_t module = ReadInt64(call.Params, ',');
  const std::string name = ReadText(call.Params, ',');
  const std::string alias = ReadText(call.Params, ')');
  SetInt64Result(ImportFunction(module, name, alias));
}

void FnImportDll(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string dll = ReadText(call.Params, ',');
  const std::string prefix = ReadText(call.Params, ')');
  SetInt64Result(ImportDll(dll, prefix));
}

// The name is the literal text before the first top-level ",", never
// evaluated: a string variable there names a procedure of its own name.
void FnProcAddr(TFunctionCall& call) {
  call.FunctionFound = true;
  const int comma = PosTopLevel(',', StatementArgs);
  if (comma == 0 || Trim(StatementArgs.substr(0, size_t(comma - 1))).empty()) {
    RaiseError(Err::TooFewParams, "");
    SetInt64Result(0);
    return;
  }
  const std::string name = UpperCaseAscii(StatementArgs.substr(0, size_t(comma - 1)));
  StatementArgs.erase(0, size_t(comma));
  EvalParam(call.Params, ')', EvalMode::Any);
  const int32_t count = NormalizeResult(EvalResult).IntValue;
  SetInt64Result(ProcAddr(name, count));
}
