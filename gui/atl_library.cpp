// Loader of the control-hosting library used by the HTML window. It is taken
// from the system directory only, never from the program's or the current
// directory, so a planted DLL of the same name is not used.
#include "gui/atl_library.h"

#include <cstdint>

HMODULE AtlModule = nullptr;
FARPROC AtlAxWinInitProc = nullptr;
FARPROC AtlAxGetControlProc = nullptr;

bool LoadAtlLibrary(const char* fileName) {
  AtlModule = LoadLibraryExA(fileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (reinterpret_cast<uintptr_t>(AtlModule) <= 32) {
    AtlModule = nullptr;
    return false;
  }
  AtlAxWinInitProc = GetProcAddress(AtlModule, "AtlAxWinInit");
  AtlAxGetControlProc = GetProcAddress(AtlModule, "AtlAxGetControl");
  return AtlAxWinInitProc != nullptr && AtlAxGetControlProc != nullptr;
}
