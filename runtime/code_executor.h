// The executor of compiled code: one activation runs program lines one after
// the other, dispatching on each line's statement code; procedure calls and
// the error procedure run inside the activation, nested activations serve
// user functions, SUBPROCs, methods, subclassed windows and native callbacks.
#pragma once
#include <cstdint>

#include "core/statement_state.h"
#include "core/values.h"

struct TInterpretState;

// A procedure called back from native code is running: messages are then
// pumped after every statement.
extern bool CallbackRunning;

// The keyword handlers see in StatementKeyword while a line of the code
// runs: the first keyword of the code in the statement list.
const char* CodeKeyword(uint8_t code);

// Runs the lines after startLine with a copy of params until the program's
// end, PROGEND or END, or RETURN or ENDPROC of a frame of kind 1. Returns
// ProgramStopped. The outermost run reports a C++ exception that escapes a
// statement as a fatal error.
bool ExecuteCode(const TParStack& params, int32_t startLine);
// ExecuteCode on an activation state that the caller made and filled: its
// parameter block is the activation's own, not copied.
bool ExecuteCodeIn(TInterpretState& state, int32_t startLine);

// Runs a procedure's body from headLine on state (whose parameter block
// the call filled) as a nested activation, until RETURN or ENDPROC undo its
// kind-1 frame. The caller has pushed the frame and keeps, and gives back,
// the state of the statement it interrupted (TStatementSave).
void RunCodeProcedure(TInterpretState& state, int32_t headLine);

// A call of a user procedure as a statement (code 255): a kind-0 frame, up
// to 15 arguments into the activation's slots, and on at the PROC's body.
void CallCodeProc(TInterpretState& state);
// Enters the ERRORPROC after a statement that left an error pending.
void EnterCodeErrorProc(TInterpretState& state);

// Runs the procedure bound to a native callback entry point, as the
// interpreter does, with CallbackRunning set.
int64_t RunCodeCallbackProc(int set, int argc, const int64_t* args);
