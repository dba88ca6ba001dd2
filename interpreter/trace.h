// The per-statement output of the trace (TRACEON) and of the single-step
// debug mode 2. The executor calls TraceStatement for every statement after
// the debugger directives and before the keyword dispatch.
#pragma once

struct TInterpretState;

// Traces the statement that StatementKeyword and CurrentLine describe:
// nothing for an empty or "REM" keyword or a line marked not to be traced.
// While TRACEON is in force: the "TOLMIC.LOG" entry, then in debug mode 1 the
// file-change and statement lines, in mode 0 the box "TRACE:" (Cancel raises
// error 999). In debug mode 2: the file-change and statement lines.
void TraceStatement(TInterpretState& state);
