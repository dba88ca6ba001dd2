// The start of an activation, which both executors share (StartActivation),
// and Interpret, which runs source lines in a nested or outermost activation
// through the interpreter's loop (Upcalls). The runtime enters its own
// executor directly (ExecuteCodeIn).
#pragma once
#include <cstdint>
#include <string>

#include "core/procedures.h"
#include "core/statement_state.h"
#include "core/values.h"
#include "core/whole_array_assignment.h"

struct TInterpretState;

// Number of Interpret activations now running; 1 inside the main program.
extern int32_t InterpretNesting;



// Runs the statements from line startLine + 1 on, with a private copy of
// params, until the program runs off its end, ProgramStopped is set or RETURN
// or ENDPROC undo a kind-1 frame (LeaveActivation). Returns ProgramStopped.
//
// The call that starts a nested run (a procedure called from an
// expression, a SUBPROC, a method, a SUBCLASSPROC or a native callback)
// keeps the state of the statement it interrupts and gives it back when the
// run is over (TStatementSave, core/statement_record.h). LoopDepth belongs
// to the call frame that the call pushes and RETURN or ENDPROC undoes.
//
// The outermost run catches any C++ exception that escapes a statement and
// reports it as a fatal error (exit code 2).
bool Interpret(const TParStack& params, int32_t startLine);

// Interpret on an activation state that the caller made and filled (a call
// reads its arguments straight into the parameter block of the activation
// that runs the procedure): the block is used as it is, not copied.
bool InterpretIn(TInterpretState& state, int32_t startLine);

// The start both executors share: CurrentLine at startLine, ProgramStopped
// and the state's LeaveActivation cleared, the built-in structures
// registered; then `run` runs the activation's statements on state, whose
// parameter block is the activation's own. In the outermost activation a C++
// exception that escapes a statement is reported as a fatal error (the box
// and exit code 2). Returns ProgramStopped.
using TActivationRunner = void (*)(TInterpretState& state);
bool StartActivation(TInterpretState& state, int32_t startLine, bool outermost,
                     TActivationRunner run);
