// Loading of system DLLs by name from the system directory only.
#pragma once
#include <windows.h>

// Loads a DLL of the operating system (for example "ATL.DLL") by its full
// path in the system directory, so a file of the same name in the current or
// the program's directory is never picked up instead.
HMODULE LoadSystemLibrary(const char* fileName);
