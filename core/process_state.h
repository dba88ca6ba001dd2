// Process-wide state that every subsystem reads: the exit code of the normal
// end and the program's current line.
#pragma once
#include <cstdint>

// Exit code of the normal end, 0 at start; END n and the fatal path set it.
extern int32_t ProgramExitCode;
