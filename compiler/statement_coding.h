// The coding pass (pass 3): every program line becomes one line record of
// the compiled-code file, a statement byte, the line target of a block
// statement or procedure call, and the coded argument text; blocks are
// checked to open and close in balance.
#pragma once
#include <cstdint>
#include <string>

namespace Compiler {

// The line data of program line `index` (before scrambling); `code` receives
// its statement byte.
std::string CodeProgramLine(int32_t index, int& code);

// The map-file line of program line `index`: "12=C:\a.tms (     5)" and CR LF.
std::string MapFileLine(int32_t index);

// Codes lines 1 .. LineCount up to the first line with statement byte 2 and
// returns the whole compiled-code file: header, then the line records
// (scrambled when the header says so). mapText, when given, receives the
// map file.
std::string CodeProgram(const std::string& header, std::string* mapText);

}  // namespace Compiler
