// Placeholder until the start-up is written.
#include "exec/startup.h"
#include <windows.h>
void InterpreterStartup() { ExitProcess(0); }
void LoadProgram() { ExitProcess(0); }
