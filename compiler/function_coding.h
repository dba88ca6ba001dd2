// The coded head of one function call inside an argument text: the old names
// rewritten into family calls, then "@" and the function byte of a built-in
// function, or the special forms for PROCADDR, DEF functions, procedures,
// methods and functions imported by name.
#pragma once
#include <string>

namespace Compiler {

// Old function names become calls of the families that replaced them: the
// member text is inserted into text at `after`, the position just after the
// call's "(", and name becomes the family's name.
void RewriteFunctionName(std::string& name, std::string& text, size_t after);

// Appends the coded head of a call of name (trimmed, upper case) to out.
// text is the argument text being coded, nameStart the position of the
// call's name and `after` the position just after its "("; PROCADDR and
// methods of array elements change text and move `after`, where the scan of
// the argument text goes on.
void FunctionCode(const std::string& name, std::string& text, size_t nameStart, size_t& after,
                  std::string& out);

}  // namespace Compiler
