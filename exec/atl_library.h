// Loader of ATL.DLL and the two entry points the HTML window uses.
#pragma once
#include <windows.h>

extern HMODULE AtlModule;
extern FARPROC AtlAxWinInitProc;
extern FARPROC AtlAxGetControlProc;

// Loads ATL.DLL (again at every call) and looks up AtlAxWinInit and
// AtlAxGetControl; true when both were found.
bool LoadAtlLibrary();
