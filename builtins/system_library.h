// Loading of system DLLs by name from the system directory only.
#pragma once
#include <windows.h>

// Loads a DLL of the operating system (for example "ATL.DLL") by its full
// path in the system directory, so a file of the same name in the current or
// the program's directory is never picked up instead.
HMODULE LoadSystemLibrary(const char* fileName);

// Binds entry to the function name of library (nullptr when the library or
// the function is missing); all becomes false when it is missing.
template <typename T>
void BindLibraryEntry(HMODULE library, T& entry, const char* name, bool& all) {
  entry = library ? reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(library, name)))
                  : nullptr;
  if (!entry) all = false;
}
