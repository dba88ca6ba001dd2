// Loader of the control-hosting library used by the HTML window.
#include "exec/atl_library.h"

#include "builtins/system_library.h"

// The handle and both entry points stay in globals, usable only after LoadAtlLibrary has returned
// true.
HMODULE AtlModule = nullptr;
FARPROC AtlAxWinInitProc = nullptr;
FARPROC AtlAxGetControlProc = nullptr;

bool LoadAtlLibrary() {
  AtlModule = LoadSystemLibrary("ATL.DLL");
  // Null and values up to 32 count as a failed load, leaving both entry points unchanged.
  if (reinterpret_cast<uintptr_t>(AtlModule) <= 32) return false;
  AtlAxWinInitProc = GetProcAddress(AtlModule, "AtlAxWinInit");
  AtlAxGetControlProc = GetProcAddress(AtlModule, "AtlAxGetControl");
  return AtlAxWinInitProc != nullptr && AtlAxGetControlProc != nullptr;
}
