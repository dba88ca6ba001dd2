// Step 5 of every statement: the executor's own tests in their fixed order
// (debug directives, trace, label lines, the about box, EXECUTE, the one-line
// conditionals, no-op lines, trailing comments, older statement forms, "@"
// statements and control flow), then the chain of statement handlers, where
// the first keyword equal to StatementKeyword runs its handler.
#pragma once
#include <string>

struct TInterpretState;

void DispatchStatement(TInterpretState& state);

// The older statement forms: rewrites StatementKeyword and StatementArgs into
// an "@" call, a LET or a SETSIZE statement when the keyword is one of them.
void RewriteOldStatement();

// Cuts a trailing comment (an apostrophe outside strings and brackets, then
// "//" outside strings) off StatementArgs.
void CutTrailingComment();
