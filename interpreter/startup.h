// The interpreter's start-up: the command line and the open dialog, loading
// and preprocessing of the source, the start procedure, and the run.
#pragma once
#include <string>

#include "exec/program_setup.h"

extern std::string SourceFileName;

// Process entry after the run time's own initialisation; never returns.
[[noreturn]] void InterpreterStartup();
// The program body; never returns (it ends the process).
[[noreturn]] void LoadProgram();

// Splits the first command-line argument into file part and start procedure
// ("file|Proc"); adds ".TOLMIC" to a file part without ".".
void SplitProgramArgument(const std::string& arg, std::string& filePart,
                          std::string& startProc);
