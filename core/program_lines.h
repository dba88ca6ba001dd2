// The program as loaded: one statement per entry of ProgramLines (entry 0 is
// always empty) and, at the same index, the source position it came from.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Source position of one program line.
struct Tdebuginfo {
  std::string FileName;  // main file: the first command-line argument unchanged
  int32_t LineNo = 0;    // physical line in that file, from 1; 0 for inserted empty entries
  int32_t NoTrace = 0;   // 0: the line is traced
};

using Prog = std::vector<std::string>;

extern Prog ProgramLines;
extern std::vector<Tdebuginfo> LineDebugInfo;
extern int32_t LineCount;  // index of the last entry
