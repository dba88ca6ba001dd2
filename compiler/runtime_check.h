// Recognising the runtime's executable: a source may name the runtime the
// linker copies, and only a file that is the runtime is taken.
#pragma once
#include <string>

// The text of the marker resource (type RCDATA, name "TOLMRT32") that the
// runtime's executable carries.
extern const char RuntimeMarkerText[];

// True when the file is a PE executable (not a DLL) whose resources hold the
// runtime's marker.
bool IsRuntimeExecutable(const std::string& fileName);
