// The start-up pieces the interpreter and the runtime share: the main
// window's defaults, the run-time defaults, the start procedure's arguments
// and the clean-up at the end of a run.
#pragma once
#include <string>
#include <vector>

#include "core/procedures.h"
#include "core/values.h"

// The start procedure named on the command line ("file|Proc"), the same for
// source and compiled code; empty when the program runs from its first line.
// RETURN and ENDPROC outside any call then end the process at once.
extern std::string StartProcName;
// The program as named on the command line (or chosen): errors and logs name it.
extern std::string MainFileName;

// The start-up settings of the main window: control ids from 1000, the
// window style, the text grid, size and place on the screen, and the
// interpreter's title (the runtime sets its own afterwards).
void SetWindowDefaults();
// The run-time state before the first statement: the settings' run-time
// defaults, no pending error, reports naming source positions, CurrentLine
// 0, and the "DISPLAY" device context.
void SetRunTimeDefaults();
// The end of a run: ODBC, print job, device contexts, drawing objects, the
// internal list and the numbered files, then the main window closes and the
// process ends with ProgramExitCode.
[[noreturn]] void EndProgram();

// Fills parameter slots 1.. from the start arguments (at most 15; further
// ones are ignored) and returns the parameter count.
int FillStartArguments(const std::vector<std::string>& args, TParStack& params);
