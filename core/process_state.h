// Process-wide state that every subsystem reads: the exit code of the normal
// end and the file the running program came from.
#pragma once
#include <cstdint>
#include <string>

// Exit code of the normal end, 0 at start; END n and the fatal path set it.
extern int32_t ProgramExitCode;

// The file the running program was loaded from, as the loader took it: the
// source file in the interpreter; the compiled-code file, or the runtime's
// own executable for a linked program, in the runtime. PEXEC starts it again.
extern std::string LoadedProgramFile;
