// Step 5 of every statement: the executor's own tests in their fixed order
// (debug directives, trace, label lines, the about box, EXECUTE, the one-line
// conditionals, no-op lines, trailing comments, older statement forms, "@"
// statements and control flow), then the chain of statement handlers, where
// the first keyword equal to StatementKeyword runs its handler.
#pragma once
#include <string>
#include <string_view>

struct TInterpretState;
struct TPreparedLine;

void DispatchStatement(TInterpretState& state);

// Fills in the dispatch of a prepared line from its keyword and rest: a
// keyword that the executor's own steps leave as it is (Direct) runs the
// one test or handler it reaches, found once instead of by comparing
// keywords on every run, from the line's prepared form in the shape of its
// statement code (exec/line_engine.h); any other line runs the whole
// dispatch (DispatchStatement) on its texts.
void PlanDispatch(TPreparedLine& line);
// The executor's own steps that a Direct line still takes before its
// statement runs: the trace output and the about box.
void RunDirectLineSteps(TInterpretState& state, const TPreparedLine& line);

// The older statement forms (core/old_statements.h): rewrites
// StatementKeyword and StatementArgs into an "@" call, a LET or a SETSIZE
// statement when the keyword is one of them; DIM$ and its kin first declare
// their hidden array in the current procedure level.
void RewriteOldStatement();

// Cuts a trailing comment (an apostrophe outside strings and brackets, then
// "//" outside strings) off StatementArgs.
void CutTrailingComment();
void CutTrailingComment(std::string& args);
