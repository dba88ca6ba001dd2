// The compiler's run: command line, banner or window, reading, the
// conditional and coding passes, the compiled-code and map files, linking.
#pragma once
#include <string>
#include <vector>

#include "compiler/code_header.h"

namespace Compiler {

// One run over the arguments after the program name. Returns 0 after a
// successful run in console mode; every other end leaves the process inside.
int CompileProgram(const std::vector<std::string>& args);

// Passes 1 to 3 over the main file's text (CurrentFileName names it): the
// bytes of the compiled-code file, and the map file in mapText when given.
std::string CompileSourceText(const std::string& text, std::string* mapText,
                              RandomSource random = ClockRandom);

}  // namespace Compiler
