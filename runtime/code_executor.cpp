// The executor of compiled code: the activation loop, the dispatch table of
// statement codes, the trace output, message pumping, the entry into the
// ERRORPROC, and the routing of nested activations and native callbacks.
#include "runtime/code_executor.h"

#include <array>
#include <string>

#include "core/settings.h"
#include "core/activation.h"
#include "core/callback_dispatch.h"
#include "core/callback_entries.h"
#include "core/codes/code_names.h"
#include "core/codes/handlers.h"
#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/operators.h"
#include "core/procedures.h"
#include "core/reused_blocks.h"
#include "core/structures.h"
#include "core/program_lines.h"
#include "core/statement_state.h"
#include "exec/builtin_structures.h"
#include "exec/debug_output.h"
#include "exec/interpret.h"
#include "exec/line_engine.h"
#include "gui/message_pump.h"
#include "gui/window_capture.h"
#include "runtime/code_statements.h"
#include "runtime/prepared_code_lines.h"

bool CallbackRunning = false;

namespace {

using TCodeRunner = void (*)(TInterpretState&);

struct TCodeEntry {
  TCodeRunner Run = nullptr;  // null: the code does nothing
  const char* Keyword = "";   // the keyword handlers see in StatementKeyword
};

using TCodeTable = std::array<TCodeEntry, 256>;

void CodeNoAction(TInterpretState&) { StatementHandled = true; }

// "@": a function or call used as a statement; its value is dropped.
void CodeExpression(TInterpretState& state) {
  StatementHandled = true;
  EvalParam(state.Params, TermRest, EvalMode::Any);
}

// A procedure head met in the flow: on after its ENDPROC.
void CodeProcHead(TInterpretState&) {
  StatementHandled = true;
  CurrentLine = TakeLineTarget(false);
}

// The table of all 256 codes: every keyword's handler from the statement
// list (the first keyword of a shared code names it), then the runners of the
// codes the executor runs itself (code_runners.def).
constexpr TCodeTable BuildCodeTable() {
  TCodeTable t{};
#define EARLY_STATEMENT(id, name, code, handler) \
  if (!*t[code].Keyword) t[code].Keyword = name;
#define STATEMENT(id, name, code, handler) \
  if (!t[code].Run) t[code] = TCodeEntry{handler, name};
#include "core/codes/statements.def"
#define CODE_RUNNER(id, runner) t[STMT_##id].Run = runner;
#include "core/codes/code_runners.def"
  return t;
}

// Made by the compiler: the loop reads it with no check of a first use.
constexpr TCodeTable CodeTableData = BuildCodeTable();

const TCodeTable& CodeTable() { return CodeTableData; }

// The trace of the statement about to run: its line index.
void TraceCodeLine() {
  if (!TraceEnabled && Settings.DebugMode != 2) return;
  if (CurrentStatementCode == 0 || CurrentStatementCode == STMT_NO_ACTION) return;
  const std::string index = std::to_string(CurrentLine);
  if (TraceEnabled) {
    if (Settings.DebugMode == 1) SendDebugLine(index);
    if (Settings.DebugMode == 0) ShowDebugInfoBox("TRACE:", "Line " + index + "!");
  }
  if (Settings.DebugMode == 2) SendDebugLine(index);
}

// Messages are let through after every 21st statement, after every
// statement while a native callback runs, and never under FASTMODE; at most
// once per tick of the clock, as in the interpreter.
void PumpAfterStatement(uint8_t& countdown) {
  if (Settings.FastMode) return;
  if (countdown > 19 || CallbackRunning) {
    PumpMessagesOncePerTick();
    countdown = 0;
  } else {
    ++countdown;
  }
}

void RunCodeStatement(TInterpretState& state, uint8_t& pumpCountdown) {
  ++CurrentLine;
  StartStatementOutsideHandlers();
  GiveBackEvaluationStorage();
  const TPreparedStatement& line = CodeLineForm(CurrentLine);
  StatementHandled = false;
  CurrentStatementCode = line.Code;
  if (LastMenuItem == 255) LastMenuItem = 254;
  TraceCodeLine();
  RunPreparedLine(line, state, CodeTable()[line.Code].Run);
  if (ProgramStopped || state.LeaveActivation) return;
  PumpAfterStatement(pumpCountdown);
  if (!ErrorProcRunning && Settings.OnError && ErrorNumber > 0) EnterCodeErrorProc(state);
}

void RunCodeActivation(TInterpretState& state) {
  uint8_t pumpCountdown = 0;
  while (CurrentLine < LineCount && !ProgramStopped && !state.LeaveActivation)
    RunCodeStatement(state, pumpCountdown);
  if (!state.ValueTextsToCaller) WritePendingResultTexts();
  GiveBackEvaluationStorage();
}

int32_t ExecuteNesting = 0;

// Counts the activations of the executor, also when an exception leaves
// one. The state of the statement a nested run interrupts is kept by the
// call that starts it (TStatementSave).
struct TNesting {
  TNesting() { ++ExecuteNesting; }
  ~TNesting() { --ExecuteNesting; }
  TNesting(const TNesting&) = delete;
  TNesting& operator=(const TNesting&) = delete;
};

}  // namespace

const char* CodeKeyword(uint8_t code) { return CodeTable()[code].Keyword; }

void RunCodeProcedure(TInterpretState& state, int32_t headLine) {
  // As ExecuteCodeIn; a call made while no activation runs reports what
  // escapes it.
  if (ExecuteNesting == 0) {
    ExecuteCodeIn(state, headLine);
    return;
  }
  const TNesting nesting;
  state.LeaveActivation = false;
  CurrentLine = headLine;
  ProgramStopped = false;
  if (StructCount == 0) RegisterBuiltinStructures();
  RunCodeActivation(state);
}

bool ExecuteCodeIn(TInterpretState& state, int32_t startLine) {
  const bool outermost = ExecuteNesting == 0;
  const TNesting nesting;
  return StartActivation(state, startLine, outermost, RunCodeActivation);
}

bool ExecuteCode(const TParStack& params, int32_t startLine) {
  TReusedBlock<TInterpretState> block;
  block->Params = params;
  block->ValueTextsToCaller = false;
  return ExecuteCodeIn(*block, startLine);
}

void EnterCodeErrorProc(TInterpretState& state) { EnterErrorProc(state); }

int64_t RunCodeCallbackProc(int set, int argc, const int64_t* args) {
  struct TRunning {
    bool Saved = CallbackRunning;
    TRunning() { CallbackRunning = true; }
    ~TRunning() { CallbackRunning = Saved; }
  } running;
  return RunCallbackProc(set, argc, args);
}
