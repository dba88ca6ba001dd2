// Searches of the program lines that the coding resolves names with: the
// head line of a procedure and the DEF line of a function or constant. Each
// search scans the lines from the first and takes the first match.
#pragma once
#include <cstdint>
#include <string>

namespace Compiler {

// The line "PROC name" (compared in upper case, the name trimmed); 0 when
// the program has none.
int32_t FindProcLine(const std::string& name);
// The DEF line of a function: the name after "DEF " up to its "(", upper
// case, a leading "@" dropped (a line without "(" counts as written).
int32_t FindDefFunctionLine(const std::string& name);
// The DEF line of a constant: the name after "DEF " up to its first blank,
// upper case (a line with no blank after the name does not count).
int32_t FindDefConstantLine(const std::string& name);

}  // namespace Compiler
