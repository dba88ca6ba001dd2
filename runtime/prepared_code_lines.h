// Prepared lines: the form the executor keeps of each program line after
// it first ran. A line of one of the hot shapes (an assignment of a number
// expression to a simple number variable, and so on) is read once into its
// prepared form, which later passes run without going through the coded
// text again; every other line is marked to run the general way.
#pragma once
#include <cstdint>
#include <string>

struct TInterpretState;
struct TPreparedCodeLine;

// The prepared form of line `line` (whose bytes are `text`), made on its
// first run; null when the line always runs the general way.
TPreparedCodeLine* PreparedCodeLineFor(int32_t line, const std::string& text);

// Runs a prepared line as its statement handler would, with the statement
// code, trace and the executor's bookkeeping done by the caller. False when
// this pass must run the general way instead (a variable missing or of
// another type, nesting too deep): nothing has been changed then.
bool RunPreparedCodeLine(TPreparedCodeLine& line, TInterpretState& state);

// Drops every prepared form; called whenever the program lines are loaded.
void ForgetPreparedCodeLines();
