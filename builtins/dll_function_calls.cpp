// DLL calls by name from the function dispatchers: imported functions and
// functions of system libraries.
#include "builtins/dll_function_calls.h"

#include "builtins/dll_library.h"
#include "core/settings.h"
#include "core/evaluator.h"
#include "core/statement_state.h"

void ReadDllCallArguments(const TParStack& params, TDllArgs& args) {
  while (FirstArgDelimiter(StatementArgs) == ',') {
    EvalParam(params, ',', EvalMode::Any);
    args.Add(std::move(EvalResult));
  }
  EvalParam(params, ')', EvalMode::Any);
  args.Add(std::move(EvalResult));
}

// The full 64-bit RAX is the result, so handles and addresses above 4 GiB
// survive; the 32-bit forms are its low half.
void SetDllCallResult(int64_t rax) {
  TRPar& r = EvalResult;
  r.Clear();
  r.Int64Value = rax;
  r.IntValue = static_cast<int32_t>(static_cast<uint32_t>(rax));
  r.FloatValue = r.IntValue;
  r.ValueType = VT_INT64;
  IntToText(r.Int64Value, r.Text);
}

void CallImportedFunction(const TParStack& params, int64_t address) {
  TDllArgs args;
  if (!StatementArgs.empty() && StatementArgs != ")") ReadDllCallArguments(params, args);
  SetDllCallResult(CallDllFunction(Settings.CallConv, address, args));
}

void CallLibraryFunction(const TParStack& params, const std::string& convention,
                         const std::string& dll, const std::string& function) {
  TDllLibrary library;
  if (!library.LoadSystem(dll)) return;
  const int64_t address = library.Find(function);
  if (address == 0) return;
  TDllArgs args;
  if (!StatementArgs.empty()) {
    if (FirstArgDelimiter(StatementArgs) == ')') {
      EvalParam(params, ')', EvalMode::Any);
      args.Add(std::move(EvalResult));
    } else {
      ReadDllCallArguments(params, args);
    }
  }
  SetDllCallResult(CallDllFunction(convention, address, args));
}
