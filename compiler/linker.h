// Linking a compiled-code file with the runtime into a stand-alone program
// or screensaver ("-L" after a compilation, "-LINK" alone).
#pragma once
#include <string>
#include <vector>

namespace Compiler {

// args are the command-line arguments after the program name. Ends the
// compiler on every failure.
void LinkProgram(const std::vector<std::string>& args);

}  // namespace Compiler
