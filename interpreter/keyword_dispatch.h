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

// The dispatch of a prepared line whose keyword the executor's own steps
// leave as it is: the same tests and handler as DispatchStatement, found
// once by PlanDispatch instead of by comparing keywords on every run.
void DispatchPrepared(TInterpretState& state, const TPreparedLine& line);
// Fills in the dispatch fields of a prepared line from its keyword and rest.
void PlanDispatch(TPreparedLine& line);

// The older statement forms (core/old_statements.h): rewrites
// StatementKeyword and StatementArgs into an "@" call, a LET or a SETSIZE
// statement when the keyword is one of them; DIM$ and its kin first declare
// their hidden array in the current procedure level.
void RewriteOldStatement();

// Cuts a trailing comment (an apostrophe outside strings and brackets, then
// "//" outside strings) off StatementArgs.
void CutTrailingComment();
void CutTrailingComment(std::string& args);
