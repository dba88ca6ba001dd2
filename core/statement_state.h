// The statement being run, as its handlers and the evaluator see it: the
// not yet evaluated rest of its text, its upper-cased keyword, the flag that
// a handler took it, and the line target its prepared line decoded.
#pragma once
#include <cstdint>
#include <string>

extern std::string StatementArgs;
extern std::string StatementKeyword;
extern bool StatementHandled;

// The line target of the statement in compiled code when its prepared line
// decoded it (the line's form then holds StatementArgs without it); -1 while
// the target, if any, is still at the front of StatementArgs.
extern int32_t StatementLineTarget;

// Ends the executor's loop after the current statement (PROGEND, RUN); cleared
// at every entry of the executor.
extern bool ProgramStopped;
