// The coding of a CLASS declaration, which gets the PROC lines of its methods.
#pragma once
#include <string>

namespace Compiler {

// The argument text of a CLASS statement, "name = member, member@, ...",
// with the name and members upper-cased and each method member written as
// its name, "_", the index of its "PROC name.method" line and "@".
std::string CodeClassDeclaration(const std::string& args);

}  // namespace Compiler
