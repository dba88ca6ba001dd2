// The function dispatcher of compiled code: codes 17..253 go through one
// table (made from the function list) to the shared handlers; the parameter
// functions, functions imported by name (code 102), method calls (19) and
// calls by line target (20 user procedures, 255 DEF functions) follow when
// no handler took the call. User procedures, methods and SUBPROCs run in a
// nested executor activation around which the calling statement's state is
// kept.
#include "runtime/code_functions.h"

#include <windows.h>

#include <array>

#include "builtins/dll_function_calls.h"
#include "core/activation.h"
#include "core/arguments_by_place.h"
#include "core/call_frames.h"
#include "core/codes/code_names.h"
#include "core/codes/handlers.h"
#include "core/compiled_code_file.h"
#include "core/def_functions.h"
#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/entry_points.h"
#include "core/function_dispatch.h"
#include "core/head_lines.h"
#include "core/imported_functions.h"
#include "core/message_table.h"
#include "core/procedures.h"
#include "core/program_lines.h"
#include "core/reused_blocks.h"
#include "core/short_text_copy.h"
#include "core/statement_record.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "core/whole_array_assignment.h"
#include "core/with_state.h"
#include "exec/control_state.h"
#include "runtime/code_executor.h"
#include "runtime/code_program.h"
#include "runtime/code_sysvars.h"
#include "runtime/coded_syntax.h"

namespace {

constexpr uint8_t MethodCallCode = FN_METHOD_CALL;
constexpr uint8_t ImportedFunctionCode = FN_IMPORTED_CALL;
constexpr size_t TargetSize = 4;
// The definition text of a DEF line begins after the statement byte and the
// 6-byte coded name.
constexpr size_t DefTextOffset = 7;

using THandlerTable = std::array<TFunctionHandler, 256>;

// The built-in handlers by function byte (17..253).
constexpr THandlerTable MakeBuiltinTable() {
  THandlerTable t{};
#define FUNCTION(name, code, handler) \
  if ((code) >= FirstFunctionCode && (code) <= LastFunctionCode) t[code] = handler;
#define PARAM_FUNCTION(name, code, handler)
#include "core/codes/functions.def"
  return t;
}
constexpr THandlerTable BuiltinHandlers = MakeBuiltinTable();

// The parameter functions by function byte.
constexpr THandlerTable MakeParamTable() {
  THandlerTable t{};
#define FUNCTION(name, code, handler)
#define PARAM_FUNCTION(name, code, handler) t[code] = handler;
#include "core/codes/functions.def"
  return t;
}
constexpr THandlerTable ParamHandlers = MakeParamTable();

// The procedure at headLine run as a function, its frame (kind 1) pushed and
// the calling statement's state kept: the arguments, read from StatementArgs
// or the prepared call with the caller's parameters, become the parameters
// of the nested activation that runs the body; then the caller gets its
// state back. For a SUBPROC, `find` names the head line once the frame is
// pushed (0: none, nothing runs). False when no procedure ran.
template <typename TFind>
bool RunProcedureCall(const TParStack& callerParams, TFind find, bool keepsPrefix,
                      const TPreparedOperand* prepared) {
  if (RefuseDeepNesting()) return true;
  TStatementSave saved;
  CopyShortText(WithPrefix, EvalResult.Text);
  CopyShortText(MethodObject, EvalResult.Text);
  PushProcFrame(1);
  const int32_t headLine = find();
  if (headLine > 0) {
    TInterpretState& activation = saved.Activation();
    activation.ValueTextsToCaller = prepared != nullptr;
    static const std::string NoPrefix;
    ParamCount = ReadCallArguments(callerParams, activation.Params,
                                   keepsPrefix ? saved.CallerPrefix() : NoPrefix, true, prepared);
    CurrentLine = headLine;
    saved.ArgumentsRead();
    RunNestedActivation(activation, headLine, RunCodeProcedure);
  }
  return headLine > 0;
}

// A function imported by name: "NAME" and the arguments.
void CallImportedByName(TFunctionCall& call) {
  EvalParam(call.Params, FirstArgDelimiter(StatementArgs), EvalMode::String);
  std::string name = EvalResult.Text;
  if (!name.empty()) CharUpperBuffA(name.data(), static_cast<DWORD>(name.size()));
  const int64_t address =
      DllFunctionTable && DllFunctionTable->Count() > 0 ? DllFunctionTable->Find(name) : 0;
  if (address == 0) {
    RaiseError(Err::UnknownFunction, name);
    return;
  }
  CallImportedFunction(call.Params, address);
}

// A method call: "reference:arguments"; the reference names the method,
// whose PROC line and object the member lookup give. "*." in the arguments
// is a member of the caller's WITH object. A prepared call's arguments come
// from their prepared forms.
void CallMethod(const TParStack& params, const TPreparedOperand* prepared) {
  std::string reference = StatementArgs;
  std::string arguments;
  const int colon = PosTopLevel(':', reference);
  if (colon > 0) {
    arguments = SpellCallerMembers(reference.substr(size_t(colon)), WithPrefix);
    reference.resize(size_t(colon - 1));
  }
  EvalResult.Clear();
  EvalResult.Text = reference + "@";
  GetCodeMemberValue(params, EvalMode::Any);
  const int32_t line = EvalResult.IntValue;
  if (line <= 0) return;
  StatementArgs = arguments;
  CallCodeUserFunction(params, line, prepared);
}

// A call by line target: a user procedure (PROC line) or a DEF function.
void CallByTarget(TFunctionCall& call, const TParStack& params) {
  if (StatementArgs.size() < TargetSize) {
    RaiseError(Err::UnknownFunction, "");
    return;
  }
  const int32_t line = static_cast<int32_t>(DecodeTarget(StatementArgs, 0));
  StatementArgs.erase(0, TargetSize);
  const std::string& head = FetchProgramLine(line);
  const uint8_t code = head.empty() ? 0 : static_cast<uint8_t>(head[0]);
  if (code == STMT_PROC) {
    EvalResult.Text = WithPrefix;
    CallCodeUserFunction(params, line);
  } else if (code == STMT_DEF && head.size() >= DefTextOffset) {
    // The definition text "count)body" as the shared DEF runner reads it.
    RunDefFunction(call, "(" + head.substr(DefTextOffset), 0);
  } else {
    RaiseError(Err::UnknownFunction, "");
  }
}

}  // namespace

bool IsBuiltinFunctionCode(uint8_t code) { return BuiltinHandlers[code] != nullptr; }

void CallCodeFunction(uint8_t code, const TParStack& params, const TPreparedOperand* prepared,
                      bool byPlace) {
  TFunctionCall call{params};
  EvalResult.FloatValue = 0;
  if (TFunctionHandler handler = BuiltinHandlers[code]) {
    call.Prepared = prepared;
    call.ByPlace = byPlace;
    if (!RunFunctionHandler(handler, call)) {
      const char* name = FunctionNameOf(code);
      RaiseError(Err::UnknownFunction, name ? name : "");
      return;
    }
    CompleteBuiltinResult();
    return;
  }
  if (TFunctionHandler handler = ParamHandlers[code]) {
    handler(call);
  } else if (code == ImportedFunctionCode) {
    CallImportedByName(call);
  } else if (code == MethodCallCode) {
    CallMethod(params, prepared);
  } else {
    CallByTarget(call, params);
  }
}

void CallCodeUserFunction(const TParStack& callerParams, int32_t headLine,
                          const TPreparedOperand* prepared) {
  RunProcedureCall(callerParams, [headLine] { return headLine; }, true, prepared);
}

bool RunCodedCall(const TPreparedOperand& call, const TParStack& params) {
  // As CallCodeFunction and CallByTarget reach a PROC line.
  if (call.ArgumentsPrepared && IsProgramLine(uint32_t(call.Target)) &&
      static_cast<uint8_t>(FetchProgramLine(call.Target)[0]) == STMT_PROC) {
    EvalResult.FloatValue = 0;
    CopyShortText(EvalResult.Text, WithPrefix);
    const int32_t headLine = call.Target;
    RunProcedureCall(params, [headLine] { return headLine; }, true, &call);
    return true;
  }
  const bool prepared = (call.CallsBuiltin || call.CallsMethod) && call.ArgumentsPrepared;
  // A built-in whose handler reads its arguments by place is handed no text.
  const TFunctionHandler builtin = call.CallsBuiltin && prepared ? BuiltinHandlers[call.Code] : nullptr;
  const bool byPlace = builtin && CallReadsByPlace(call, builtin);
  if (!byPlace) CopyShortText(StatementArgs, call.Text);
  CallCodeFunction(call.Code, params, prepared ? &call : nullptr, byPlace);
  return true;
}

bool CallCodeSubProc(const TParStack& callerParams, const std::string& name) {
  const auto find = [&name] {
    return FindCodeHeadLine(THeadKind::CodeSubProc, name, FetchProgramLine);
  };
  return RunProcedureCall(callerParams, find, false, nullptr);
}
