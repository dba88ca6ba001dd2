// Reading the export directory of a loaded module: the named exports in the
// order of the image's name table, with their entry-point addresses.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// At most this many names are taken from one image.
constexpr uint32_t MaxDllExportNames = 32768;

struct TDllExport {
  std::string Name;
  // Entry-point address; for a forwarded export (one that names a function
  // of another DLL) the address the system's lookup resolves it to, 0 when
  // that fails. 0 for every entry when addresses were not asked for.
  int64_t Address = 0;
  bool Forwarded = false;
};

// Fills `exports` with the module's named exports (the name table's order,
// cut to MaxDllExportNames). `withAddresses` false skips the lookups (and the
// loading of the DLLs that forwarded exports point to). Returns false, with
// `exports` empty, when the image has no export directory or a malformed one.
bool ReadDllExports(HMODULE module, bool withAddresses, std::vector<TDllExport>& exports);
