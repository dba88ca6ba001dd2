// The runtime's main block (filled in by the loader work).
#include "runtime/runtime_startup.h"

#include <windows.h>

void RuntimeStartup() { ExitProcess(1); }
