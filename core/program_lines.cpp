// The loaded program's lines and their source positions.
#include "core/program_lines.h"

Prog ProgramLines;
std::vector<Tdebuginfo> LineDebugInfo;
int32_t LineCount = 0;
