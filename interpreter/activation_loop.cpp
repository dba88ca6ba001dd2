// The interpreter's activation loop: the run of one program line with its
// keyword dispatch and fall-backs, message pumping and the entry into the
// error procedure. Interpret (exec/interpret.h) starts it through the upcall
// table.
#include "interpreter/activation_loop.h"

#include <cstdint>
#include <string>

#include "core/settings.h"
#include "core/activation.h"
#include "core/call_forms.h"
#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/items.h"
#include "core/function_args.h"
#include "core/message_table.h"
#include "core/operators.h"
#include "core/procedures.h"
#include "core/program_lines.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/upcalls.h"
#include "exec/block_scan.h"
#include "exec/debug_output.h"
#include "exec/interpret.h"
#include "exec/line_engine.h"
#include "exec/split_statement.h"
#include "exec/upcall_setup.h"
#include "gui/message_pump.h"
#include "gui/subclass_state.h"
#include "interpreter/keyword_dispatch.h"
#include "interpreter/prepared_lines.h"

namespace {

// Step 7: a statement that nothing took is a procedure call, a function
// call written with a blank before its bracket, or unknown.
void RunFallbacks(TInterpretState& state, const TPreparedLine& line) {
  CallProc(state);
  if (StatementHandled) return;
  std::string joined = StatementKeyword + StatementArgs;
  if (IsFunctionCall(joined)) {
    StatementArgs.swap(joined);
    // The call is read once, into the line's prepared form, which serves
    // the evaluation as a statement's items serve its handler.
    {
      const TStatementItemsSave savedItems;
      if (PreparedFormsEnabled()) {
        TPreparedItems& items = line.CallItems;
        if (!SameText(items.List, StatementArgs)) items.Reset(StatementArgs, SourceSyntax);
        BeginStatementItems(&items);
      }
      EvalParam(state.Params, TermRest, EvalMode::Any);
    }
    StatementHandled = true;
    return;
  }
  RaiseError(Err::UnknownStatement, StatementKeyword);
}

void RunStatement(TInterpretState& state) {
  ++CurrentLine;
  StartStatementOutsideHandlers();
  GiveBackEvaluationStorage();
  const TPreparedLine& line = PreparedLine(CurrentLine);
  const bool traced = TraceEnabled || Settings.DebugMode == 2;
  if (traced) WritePendingResultTexts();
  if (line.HasPosition) {
    // Mostly the file of the line before.
    if (!SameText(CurrentSourceFile, *line.FileName)) CurrentSourceFile.assign(*line.FileName);
    // The line keeps its context: it stands for ErrorContext until the next
    // statement.
    ErrorContext.clear();
    StatementContext = &line.Context;
  } else {
    BuildErrorContext(ErrorContext, CurrentSourceFile, 0, line.Text.data(), line.Text.size());
    StatementContext = nullptr;
  }

  StatementHandled = false;
  // Only the trace output reads the statement text, and only in the trace
  // step of this same statement.
  if (traced) CurrentStatementText.assign(line.Text);
  if (line.BracketFault != 0) CheckBrackets(line.Args);
  if (line.Direct) RunDirectLineSteps(state, line);
  RunPreparedLine(line, state, line.Runner);
  if (ProgramStopped || state.LeaveActivation) return;

  if (!StatementHandled) RunFallbacks(state, line);
  if (!Settings.FastMode && SubclassDepth == 0) PumpMessagesOncePerTick();
  if (!ErrorProcRunning && Settings.OnError && ErrorNumber > 0) EnterErrorProc(state);
}

void RunActivation(TInterpretState& state) {
  while (CurrentLine < LineCount && !ProgramStopped && !state.LeaveActivation) RunStatement(state);
  if (!state.ValueTextsToCaller) WritePendingResultTexts();
  GiveBackEvaluationStorage();
}

}  // namespace

bool RunSourceActivation(TInterpretState& state, int32_t startLine) {
  const bool outermost = InterpretNesting <= 1;
  if (outermost) {
    ForgetPreparedLines();
    ForgetBlockScans();
  }
  return StartActivation(state, startLine, outermost, RunActivation);
}

void InstallInterpreterUpcalls() {
  InstallUpcalls();
  Upcalls.RunSourceActivation = RunSourceActivation;
}
