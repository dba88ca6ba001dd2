// The interpreter's start-up: window defaults, command line, loading of the
// source, run-time defaults, the start procedure, and the clean-up at the end.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/procedures.h"
#include "core/values.h"

extern std::string SourceFileName;
extern std::string StartProcText;
extern std::string MainFileName;

// Process entry after the run time's own initialisation; never returns.
[[noreturn]] void InterpreterStartup();
// The program body; never returns (it ends the process).
[[noreturn]] void LoadProgram();

// The start-up settings of the main window: control ids from 1000, the
// window style, the text grid, size and place on the screen, and the
// interpreter's title (the runtime sets its own afterwards).
void SetWindowDefaults();
// The run-time state before the first statement: the settings' run-time
// defaults, no pending error, CompiledCodeMode off, CurrentLine 0, and the
// "DISPLAY" device context.
void SetRunTimeDefaults();
// The end of a run: ODBC, print job, device contexts, drawing objects, the
// internal list and the numbered files, then the main window closes and the
// process ends with ProgramExitCode.
[[noreturn]] void EndProgram();

// Splits the first command-line argument into file part and start procedure
// ("file|Proc"); adds ".TOLMIC" to a file part without ".".
void SplitProgramArgument(const std::string& arg, std::string& filePart,
                          std::string& startProc);
// Fills parameter slots 1.. from the start arguments (at most 15; further
// ones are ignored) and returns the parameter count.
int FillStartArguments(const std::vector<std::string>& args, TParStack& params);
