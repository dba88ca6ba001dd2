// The compiler's reader (pass 1): the main source, its include and header
// files into ProgramLines and LineDebugInfo, one program line for every
// physical line (continuations leave empty lines before the joined one), the
// protection, resource and runtime directives, tilde constants and the split
// of a line into statements at its colons; and the conditional pass (pass 2)
// over the finished lines.
#pragma once
#include <string>

namespace Compiler {

// Include files nested deeper than this stop the compiler; a file that
// includes itself, directly or through others, stops it at once.
constexpr int MaxIncludeDepth = 64;

// The predefined symbols, added before reading.
void DefinePredefinedSymbols();

// Pass 1 over the main file's text: ProgramLines from entry 1, the line
// "ProgEnd" appended, LineCount set. Failures end the compiler.
void ReadProgramSource(const std::string& text);

// Replaces the tilde constants of one line in place; an unknown name ends the
// compiler with exit code 1.
void ReplaceTildeConstants(std::string& line);

// Pass 2: "$IFDEF", "$IFNDEF", "$ELSE", "$ENDIF", "$DEFINE", "$UNDEF" and
// "$TESTDEF"; lines of inactive sections become empty.
void DecideSections();

}  // namespace Compiler
