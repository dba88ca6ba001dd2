// The statement being run, as its handlers and the evaluator see it: the
// not yet evaluated rest of its text, its upper-cased keyword, the flag that
// a handler took it, its statement code in compiled code, the line target
// its prepared line decoded and its text for the trace. What of this a call
// made by the statement gives back when it is over: core/statement_record.h.
#pragma once
#include <cstdint>
#include <string>

extern std::string StatementArgs;
extern std::string StatementKeyword;
extern bool StatementHandled;

// The statement code of the line being run in compiled code; 39 for an
// empty line. The interpreter dispatches by keyword and leaves it 0.
extern uint8_t CurrentStatementCode;

// The line target of the statement in compiled code when its prepared line
// decoded it (the line's form then holds StatementArgs without it); -1 while
// the target, if any, is still at the front of StatementArgs.
extern int32_t StatementLineTarget;

// The trimmed text of the current statement as stored, before any rewriting
// (the interpreter's trace output).
extern std::string CurrentStatementText;

// Ends the executor's loop after the current statement (PROGEND, RUN); cleared
// at every entry of the executor.
extern bool ProgramStopped;
