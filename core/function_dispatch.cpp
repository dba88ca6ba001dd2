// The function dispatcher: built-in names in the fixed order of the function
// list, the parameter functions, imported DLL functions, method calls, user
// procedures and DEF functions.
#include "core/function_dispatch.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "core/activation.h"
#include "core/arguments_by_place.h"
#include "core/codes/handlers.h"
#include "core/codes/not_yet_built.h"
#include "core/def_functions.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/entry_points.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/head_lines.h"
#include "core/imported_functions.h"
#include "core/message_table.h"
#include "core/procedures.h"
#include "core/program_lines.h"
#include "core/reused_blocks.h"
#include "core/statement_state.h"
#include "core/system_vars.h"
#include "core/text_helpers.h"
#include "core/upcalls.h"
#include "core/variables.h"

// A built-in function by name.
struct TBuiltinFunction {
  const char* Name;
  size_t Length;
  TFunctionHandler Handler;
  bool IsParamFunction;
};

namespace {

const TBuiltinFunction BuiltinFunctions[] = {
#define FUNCTION(name, code, handler) {name, sizeof(name) - 1, handler, false},
#define PARAM_FUNCTION(name, code, handler) {name, sizeof(name) - 1, handler, true},
#include "core/codes/functions.def"
};

// The built-in names by name, in an open-addressed table with a hash that
// short names cost little to compute; of two entries with one name the
// first in the list stands, as a search in list order would find it.
class TBuiltinTable {
 public:
  TBuiltinTable() {
    for (const TBuiltinFunction& f : BuiltinFunctions) {
      size_t i = Hash(f.Name, f.Length) & Mask;
      while (slots_[i] && !Same(*slots_[i], f.Name, f.Length)) i = (i + 1) & Mask;
      if (!slots_[i]) slots_[i] = &f;
    }
  }

  const TBuiltinFunction* Find(const std::string& name) const {
    for (size_t i = Hash(name.data(), name.size()) & Mask;; i = (i + 1) & Mask) {
      const TBuiltinFunction* f = slots_[i];
      if (!f || Same(*f, name.data(), name.size())) return f;
    }
  }

 private:
  // A power of two well above the number of built-in names, so a probe
  // always ends at an empty slot after a step or two.
  static constexpr size_t Size = 2048;
  static constexpr size_t Mask = Size - 1;
  static_assert(std::size(BuiltinFunctions) * 4 <= Size);

  static size_t Hash(const char* text, size_t length) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (size_t i = 0; i < length; ++i) h = (h ^ static_cast<unsigned char>(text[i])) * 16777619u;
    return h;
  }
  static bool Same(const TBuiltinFunction& f, const char* text, size_t length) {
    return f.Length == length && std::memcmp(f.Name, text, length) == 0;
  }

  std::array<const TBuiltinFunction*, Size> slots_{};
};

const TBuiltinFunction* FindBuiltin(const std::string& name) {
  static const TBuiltinTable table;
  return table.Find(name);
}

}  // namespace

TFunctionHandler FindBuiltinHandler(const std::string& name) {
  const TBuiltinFunction* f = FindBuiltin(name);
  return f ? f->Handler : nullptr;
}

bool IsParamFunctionName(const std::string& name) {
  const TBuiltinFunction* f = FindBuiltin(name);
  return f && f->IsParamFunction;
}

void CompleteBuiltinResult() {
  TRPar& r = EvalResult;
  if (r.ValueType == VT_STRING) r.WideStale = true;  // derived when asked for
  else if (r.ValueType == VT_WIDESTRING) WideToAnsi(r.WideText, r.Text);
  if (r.ValueType == VT_STRING || r.ValueType == VT_INT || r.ValueType == VT_LONG) {
    r.FloatValue = r.IntValue;
    r.SingleValue = DoubleToSingle(r.IntValue);
  } else if (r.ValueType == VT_INT64) {
    r.FloatValue = static_cast<double>(r.Int64Value);
    r.SingleValue = DoubleToSingle(r.FloatValue);
  } else if (r.ValueType == VT_FLOAT) {
    r.SingleValue = DoubleToSingle(r.FloatValue);
  }
  if (r.ValueType != VT_INT64) r.Int64Value = r.IntValue;
  else r.IntValue = static_cast<int32_t>(static_cast<uint32_t>(r.Int64Value));
}

namespace {

// The call's argument text, kept while a user function or method runs and
// given back after it, also when an exception leaves it; the copy goes into
// storage kept from earlier calls.
class TSavedArgs {
 public:
  TSavedArgs() { block_->assign(StatementArgs); }
  ~TSavedArgs() { StatementArgs.swap(*block_); }
  TSavedArgs(const TSavedArgs&) = delete;
  TSavedArgs& operator=(const TSavedArgs&) = delete;

 private:
  TReusedBlock<std::string> block_;
};

// The PROC head or DEF line of the name nearer the start of the program
// runs; a line cannot be both.
void CallProcedureOrDef(TFunctionCall& call, const TParStack& callerParams,
                        const std::string& name) {
  const int32_t proc = FindHeadLine(THeadKind::Proc, name);
  const int32_t def = FindHeadLine(THeadKind::DefFunction, name);
  if (proc != 0 && (def == 0 || proc < def)) {
    call.FunctionFound = true;
    TSavedArgs saved;
    if (StatementArgs == ")") StatementArgs.clear();
    CallUserFunction(callerParams, proc);
    return;
  }
  std::string definition;
  size_t open = 0;
  if (def != 0 && IsDefFunctionLine(ProgramLines[size_t(def)], name, definition, open)) {
    call.FunctionFound = true;
    RunDefFunction(call, definition, open);
  }
}

// A method call: name is ".member" or object.member; its arguments from
// their prepared forms when the call has them.
void CallMethodFunction(const TParStack& callerParams, const std::string& name,
                        const TPreparedOperand* prepared) {
  TSavedArgs saved;
  if (StatementArgs == ")") StatementArgs.clear();
  CallUserFunction(callerParams, -1, name, prepared);
}

}  // namespace

bool RunFunctionHandler(TFunctionHandler handler, TFunctionCall& call) {
  const bool savedDefer = DeferUnbuiltFunctions;
  DeferUnbuiltFunctions = true;
  UnbuiltFunctionCalled = false;
  const bool savedWait = BuiltinResultTextsMayWait;
  TFunctionCall* const savedCall = ArgumentCall;
  const int32_t savedNesting = ArgumentCallNesting;
  // Only a prepared expression's call hands its value back to that
  // expression alone, and only it has prepared arguments.
  BuiltinResultTextsMayWait = call.Prepared != nullptr;
  ArgumentCall = call.Prepared ? &call : nullptr;
  ArgumentCallNesting = EvalNesting;
  handler(call);
  // The argument text left as reading it from the text leaves it.
  if (call.ByPlace) CatchUpArgumentText(call);
  BuiltinResultTextsMayWait = savedWait;
  ArgumentCall = savedCall;
  ArgumentCallNesting = savedNesting;
  const bool unbuilt = UnbuiltFunctionCalled;
  UnbuiltFunctionCalled = false;
  DeferUnbuiltFunctions = savedDefer;
  return !unbuilt;
}

namespace {

// The dispatch of a call of name (trimmed) with its argument text in
// StatementArgs; f is the built-in function of that name (FindBuiltin).
void DispatchCall(TFunctionCall& call, const std::string& name, const TBuiltinFunction* f) {
  const TParStack& params = call.Params;
  EvalResult.FloatValue = 0;

  if (f) {
    const bool built = RunFunctionHandler(f->Handler, call);
    if (built && !f->IsParamFunction) CompleteBuiltinResult();
    if (!built) call.FunctionFound = false;
  }
  // Whatever comes next reads its arguments from the text.
  call.Prepared = nullptr;
  if (!call.FunctionFound && DllFunctionTable && DllFunctionTable->Count() > 0) {
    // The table holds its names upper-cased by the ANSI rules.
    std::string upper = name;
    if (!upper.empty()) CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
    const int64_t address = DllFunctionTable->Find(upper);
    if (address != 0) {
      if (Upcalls.CallImportedFunction) Upcalls.CallImportedFunction(call.Params, address);
      call.FunctionFound = true;
    }
  }
  if (!call.FunctionFound) {
    const bool isMethod =
        !name.empty() &&
        (name[0] == '.' || (name.find('.') != std::string::npos && IsAreaMemberRef(name)));
    if (isMethod) {
      CallMethodFunction(params, name, call.PreparedMethod);
      call.FunctionFound = true;
    } else {
      CallProcedureOrDef(call, params, name);
    }
  }
  if (!call.FunctionFound && !ProgramStopped) RaiseError(Err::UnknownFunction, name);
}

}  // namespace

void CallFunction(const TParStack& params, const std::string& calledName) {
  TFunctionCall call{params};
  // The evaluators pass the name trimmed; a copy only when it is not.
  std::string trimmed;
  const bool untrimmed = !calledName.empty() &&
                         (static_cast<unsigned char>(calledName.front()) <= ' ' ||
                          static_cast<unsigned char>(calledName.back()) <= ' ');
  if (untrimmed) trimmed = Trim(calledName);
  const std::string& name = untrimmed ? trimmed : calledName;
  DispatchCall(call, name, FindBuiltin(name));
}

namespace {

// A call of name with prepared arguments when CallFunction would run the
// user procedure of that name: no imported function of the name may come
// first (the prepared form holds no built-in or method name), and a DEF
// line of the name must not stand before the PROC head.
bool CallPreparedProcedure(const TParStack& params, const TPreparedOperand& call) {
  if (DllFunctionTable && DllFunctionTable->Count() > 0) return false;
  // The procedure's head looked up once while the program's heads stay
  // where they are.
  TKnownHead& known = call.KnownProcedure;
  const uint32_t build = SourceHeadsBuild();
  if (known.Build != build) {
    const int32_t proc = FindHeadLine(THeadKind::Proc, call.Key);
    const int32_t def = proc != 0 ? FindHeadLine(THeadKind::DefFunction, call.Key) : 0;
    known = TKnownHead{def != 0 && def < proc ? 0 : proc, build};
  }
  if (known.Line == 0) return false;
  EvalResult.FloatValue = 0;
  CallUserFunction(params, known.Line, std::string(), &call);
  return true;
}

}  // namespace

bool RunSourceCall(const TPreparedOperand& call, const TParStack& params) {
  if (call.CallsBuiltin && call.ArgumentsPrepared) {
    TFunctionCall builtin{params};
    builtin.Prepared = &call;
    if (!call.Builtin) call.Builtin = FindBuiltin(call.Key);
    builtin.ByPlace = call.Builtin && CallReadsByPlace(call, call.Builtin->Handler);
    if (!builtin.ByPlace) StatementArgs.assign(call.Text);
    DispatchCall(builtin, call.Key, call.Builtin);
  } else if (call.CallsMethod && call.ArgumentsPrepared) {
    // Dispatched as any call of the name: a method's arguments come from
    // their prepared forms.
    TFunctionCall method{params};
    method.PreparedMethod = &call;
    StatementArgs.assign(call.Text);
    DispatchCall(method, call.Key, FindBuiltin(call.Key));
  } else if (!call.ArgumentsPrepared || !CallPreparedProcedure(params, call)) {
    StatementArgs.assign(call.Text);
    Upcalls.CallFunction(params, call.Key);
  }
  return !EvaluationAbandoned();
}
