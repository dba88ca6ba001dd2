// The statement handlers that hand the executor's activation to the core's
// statements (LET and the declarations), lines that do nothing, and "@"
// statements, whose value is computed and dropped.
#include "core/activation.h"
#include "core/assignment.h"
#include "core/codes/handlers.h"
#include "core/declarations.h"
#include "core/evaluator.h"
#include "core/statement_state.h"

void StmtNoAction(TInterpretState&) { StatementHandled = true; }

void StmtExpression(TInterpretState& state) {
  EvalParam(state.Params, TermRest, EvalMode::Any);
  StatementHandled = true;
}

void StmtLet(TInterpretState& state) { LetStatement(state.Params); }

void StmtDeclare(TInterpretState& state) { DeclareStatement(state.Params); }

void StmtVar(TInterpretState& state) { VarStatement(state.Params); }

void StmtParameters(TInterpretState& state) { ParametersStatement(state.Params); }

void StmtClear(TInterpretState& state) { ClearStatement(state.Params); }
