// The older statement forms of core/codes/old_statements.def, rewritten into
// the statements that replace them: the interpreter before its keyword
// dispatch, the compiler before it looks a keyword up.
#pragma once
#include <string>
#include <string_view>

// Whether RewriteOldStatement rewrites a statement with this keyword.
bool IsOldStatementForm(std::string_view keyword);

// Rewrites keyword and args of an older statement form into an "@" call, a
// LET or a SETSIZE statement; other keywords stay.
void RewriteOldStatement(std::string& keyword, std::string& args);

// The type character of the hidden array that an older form sizes (DIM$ and
// its kin), which the interpreter declares in the current procedure level
// before the statement runs; 0 for other keywords.
char OldStatementSizedList(std::string_view keyword);

// The hidden arrays of the list forms: their type characters, and the name
// of the array of one type ("_SYSLIST$"), also from a type text as the
// rewritten LIST$ function passes it.
std::string_view HiddenListTypes();
std::string HiddenListName(char type);
std::string HiddenListName(std::string_view typeText);
