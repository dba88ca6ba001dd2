// Statement forms the coding pass rewrites before it looks a keyword up: the
// older setting, dBase, SQL and list statements become calls, SETSIZE or LET,
// and a CLASS declaration gets the PROC lines of its methods.
#pragma once
#include <string>

namespace Compiler {

// Rewrites keyword and args of an older statement form; others stay.
void RewriteOldStatement(std::string& keyword, std::string& args);

// The argument text of a CLASS statement, "name = member, member@, ...",
// with the name and members upper-cased and each method member written as
// its name, "_", the index of its "PROC name.method" line and "@".
std::string CodeClassDeclaration(const std::string& args);

}  // namespace Compiler
