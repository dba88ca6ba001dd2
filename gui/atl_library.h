// The control-hosting library ATL.DLL and the two entry points the HTML
// window uses.
#pragma once
#include <windows.h>

extern HMODULE AtlModule;
extern FARPROC AtlAxWinInitProc;
extern FARPROC AtlAxGetControlProc;

// Loads the library from the system directory and looks up AtlAxWinInit and
// AtlAxGetControl; true when the module handle is above 32 and both were
// found. The module handle stays set when a function is missing.
bool LoadAtlLibrary(const char* fileName = "ATL.DLL");
