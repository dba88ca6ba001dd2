// DEF functions: matching a DEF line by name and running its body, an
// expression or a function of a DLL. A DLL named by a DEF function is loaded
// on its first call and kept until the program ends.
#include "core/def_functions.h"

#include <windows.h>

#include <map>

#include "builtins/dll_calls.h"
#include "builtins/dll_function_calls.h"
#include "builtins/settings.h"
#include "core/activation.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"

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

// Source text is trimmed; coded text keeps every byte (a DEF reference may end
// in bytes below the blank).
std::string TrimSource(const std::string& text) { return CompiledCodeMode ? text : Trim(text); }

// The body "!" dll, function with the arguments of slots 1..count.
void RunDllBody(TFunctionCall& call, const TParStack& slots, const bool* literal, int count) {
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
      text.Text = slots.Texts[k];
      text.ValueType = VT_STRING;
      args.Add(std::move(text));
    } else {
      args.AddWord(static_cast<uint64_t>(slots.Int64s[k]));
    }
  }
  SetDllCallResult(CallDllFunction(Settings.CallConv, reinterpret_cast<intptr_t>(address), args));
}

}  // namespace

bool IsDefFunctionLine(const std::string& line, const std::string& name,
                       std::string& definition, size_t& open) {
  if (line.size() < 4 || (line[0] | 0x20) != 'd' || UpperCaseAscii(line.substr(0, 4)) != "DEF ")
    return false;
  std::string d = Trim(line.substr(4));
  const size_t p = d.find('(');
  if (p == std::string::npos) return false;
  std::string part = d.substr(0, p);
  if (!part.empty() && part[0] == '@') part.erase(0, 1);
  if (!part.empty()) CharUpperBuffA(part.data(), static_cast<DWORD>(part.size()));
  if (part != name) return false;
  definition.swap(d);
  open = p;
  return true;
}

void RunDefFunction(TFunctionCall& call, const std::string& definition, size_t open) {
  const std::string callArgs = StatementArgs;
  StatementArgs = TrimSource(definition.substr(open + 1));
  EvalParam(call.Params, ')', EvalMode::Any);
  const int32_t count = EvalResult.IntValue;
  const std::string body = StatementArgs;
  StatementArgs = callArgs;
  if (count < 0 || count >= ParamSlots) {
    RaiseError(Err::ParamCountRange, "");
    return;
  }
  TParStack slots;
  bool literal[ParamSlots] = {};
  for (int k = 1; k <= count; ++k) {
    literal[k] = EvalParam(call.Params, k < count ? ',' : ')', EvalMode::Any);
    slots.Texts[k] = EvalResult.Text;
    // A string literal passes the address of its characters.
    slots.Int64s[k] = literal[k] ? reinterpret_cast<intptr_t>(slots.Texts[k].c_str())
                                 : EvalResult.Int64Value;
    slots.Floats[k] = EvalResult.FloatValue;
    slots.ValueTypes[k] = EvalResult.ValueType;
  }
  const std::string rest = StatementArgs;
  StatementArgs = TrimSource(body);
  if (!StatementArgs.empty() && StatementArgs[0] == '!') {
    StatementArgs.erase(0, 1);
    RunDllBody(call, slots, literal, count);
  } else if (!StatementArgs.empty() && StatementArgs[0] == '*') {
    RaiseError(Err::SixteenBitDll, "");
  } else if (StatementArgs.empty()) {
    EvalResult.Clear();
  } else {
    EvalParam(slots, TermRest, EvalMode::Any);
  }
  StatementArgs = rest;
}
