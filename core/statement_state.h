// The statement being run, as its handlers and the evaluator see it: the
// not yet evaluated rest of its text, its upper-cased keyword, and the flag
// that a handler took it.
#pragma once
#include <string>

extern std::string StatementArgs;
extern std::string StatementKeyword;
extern bool StatementHandled;

// Ends the executor's loop after the current statement (PROGEND, RUN); cleared
// at every entry of the executor.
extern bool ProgramStopped;
