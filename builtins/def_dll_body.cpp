// The body "!" dll, function of a DEF function: the DLL, named as the
// program gives it, is loaded on its first call and kept until the program
// ends; the function is called with the DEF function's arguments.
#include "builtins/def_dll_body.h"

#include <windows.h>

#include <map>

#include "builtins/dll_calls.h"
#include "builtins/dll_function_calls.h"
#include "core/activation.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "core/statement_state.h"

namespace {

// The DLLs of DEF functions by the name the program gives, loaded once.
std::map<std::string, HMODULE>& DefLibraries() {
  static std::map<std::string, HMODULE> libraries;
  return libraries;
}

HMODULE DefLibrary(const std::string& name) {
  auto& libraries = DefLibraries();
  auto it = libraries.find(name);
  if (it != libraries.end()) return it->second;
  HMODULE module = LoadLibraryA(name.c_str());
  if (module) libraries.emplace(name, module);
  return module;
}

}  // namespace

void RunDefDllBody(TFunctionCall& call, const TParStack& slots, const bool* literal, int count) {
  EvalParam(call.Params, ',', EvalMode::String);
  const std::string dll = EvalResult.Text;
  HMODULE module = DefLibrary(dll);
  if (!module) {
    RaiseError(Err::DllLoadFailed, dll);
    return;
  }
  EvalParam(call.Params, ',', EvalMode::String);
  const std::string function = EvalResult.Text;
  FARPROC address = GetProcAddress(module, function.c_str());
  if (!address) {
    RaiseError(Err::DllFunctionMissing, function);
    return;
  }
  // A string literal passes its characters (the store keeps a copy whose
  // address the function receives); every other argument its integer.
  TDllArgs args;
  for (int k = 1; k <= count; ++k) {
    if (literal[k]) {
      TRPar text;
      text.Text = slots.Slots[k].Text.Get();
      text.ValueType = VT_STRING;
      args.Add(std::move(text));
    } else {
      args.AddWord(static_cast<uint64_t>(slots.Slots[k].Int64));
    }
  }
  SetDllCallResult(CallDllFunction(Settings.CallConv, reinterpret_cast<intptr_t>(address), args));
}

