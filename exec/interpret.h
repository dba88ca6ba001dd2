// The statement executor: Interpret runs the program lines one statement at
// a time, and the state that describes the statement being run.
#pragma once
#include <cstdint>
#include <string>

#include "core/values.h"

struct TInterpretState;

// Number of arguments of the current procedure call (%PCOUNT, %PARCOUNT).
extern int32_t ParamCount;
// Ends the executor's loop after the current statement (PROGEND, RUN); cleared
// at every entry of Interpret.
extern bool ProgramStopped;
// The trimmed text of the current statement as stored, before any rewriting
// (trace output).
extern std::string CurrentStatementText;
// The element index during a whole-array assignment (&INDEX); -1 outside.
extern int32_t ArrayAssignIndex;
// Number of Interpret activations now running; 1 inside the main program.
extern int32_t InterpretNesting;

// Called for every statement after the debug directives and before the
// label test, while set: trace output and single-step output install it.
using StatementTraceFn = void (*)(TInterpretState& state);
extern StatementTraceFn StatementTraceHook;

// While set, Interpret hands every activation to this executor of compiled
// code (the runtime installs it), after saving the interrupted statement's
// state as for any nested run.
using TActivationFn = bool (*)(const TParStack& params, int32_t startLine);
extern TActivationFn CodeActivationHook;

// Runs the statements from line startLine + 1 on, with a private copy of
// params, until the program runs off its end, ProgramStopped is set or RETURN
// or ENDPROC undo a kind-1 frame (LeaveActivation). Returns ProgramStopped.
//
// A nested run (a procedure called from an expression, a SUBPROC, a method,
// a SUBCLASSPROC or a native callback) restores at its end, with one guard,
// CurrentLine, ParamCount, StatementKeyword, StatementArgs, StatementHandled,
// LastItemFlag, IfDepth, SelectDepth, ErrorContext, CurrentSourceFile,
// CurrentStatementText and ArrayAssignIndex as they were at its entry.
// CallDepth and LoopDepth belong to the call frame that the starter pushes
// before the run and that RETURN or ENDPROC undoes.
//
// The outermost run catches any C++ exception that escapes a statement and
// reports it as a fatal error (exit code 2).
bool Interpret(const TParStack& params, int32_t startLine);

// The start both executors share: a fresh activation state with a copy of
// params, CurrentLine at startLine, ProgramStopped cleared and the built-in
// structures registered; then `run` runs the activation's statements. In the
// outermost activation a C++ exception that escapes a statement is reported
// as a fatal error (the box and exit code 2). Returns ProgramStopped.
using TActivationRunner = void (*)(TInterpretState& state);
bool StartActivation(const TParStack& params, int32_t startLine, bool outermost,
                     TActivationRunner run);
