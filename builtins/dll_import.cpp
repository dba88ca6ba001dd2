// IMPORTDLL and IMPORTFUNC on evaluated arguments: export walks into the
// internal list or the imported-function table, single lookups by alias.
#include "builtins/dll_import.h"

#include <windows.h>

#include <vector>

#include "builtins/dll_exports.h"
#include "builtins/dll_modules.h"
#include "core/error_reporting.h"
#include "core/imported_functions.h"
#include "core/message_table.h"
#include "gui/string_list.h"

namespace {

// Turns a DLL's exports into entries of DllFunctionTable or into plain names for the internal
// list. ImportDll runs ImportDllExports and sorts once after the whole walk, while ImportFunction
// adds a single entry and sorts right after it. Modules kept loaded here are registered through
// RememberModule, which lets ImportFunction find them again through ResolveModule.
std::string AnsiUpper(std::string text) {
  if (!text.empty()) CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

void SortWhenSeveral() {
  if (DllFunctionTable->Count() > 1) DllFunctionTable->Sort();
}

int64_t HandleValue(HMODULE module) {
  return static_cast<int64_t>(reinterpret_cast<uintptr_t>(module));
}

}  // namespace

int64_t ImportDllExports(const std::string& dll, const std::string& prefix) {
  HMODULE module = LoadLibraryA(dll.c_str());
  if (!module) {
    RaiseError(Err::DllLoadFailed, dll);
    return 0;
  }
  const bool listOnly = prefix == "*";
  std::vector<TDllExport> exports;
  ReadDllExports(module, !listOnly, exports);
  if (listOnly) {
    for (const TDllExport& e : exports)
      if (!AddListItem(e.Name)) {
        RaiseError(Err::TooManyElements, "");
        break;
      }
    // Only names were taken, no addresses, so the module can go. The result counts the exports
    // read, even when the list filled up before the last one.
    FreeLibrary(module);
    return static_cast<int64_t>(exports.size());
  }
  // Address stays 0 for a forwarder that did not resolve; such a name gets no entry. With prefix
  // "my_", the export "Open" enters as "MY_OPEN".
  for (const TDllExport& e : exports)
    if (e.Address != 0) DllFunctionTable->Add(AnsiUpper(prefix + e.Name), e.Address);
  // The table now holds addresses inside this module, so its reference is kept.
  RememberModule(module);
  return HandleValue(module);
}

int64_t ImportDll(const std::string& dll, const std::string& prefix) {
  const int64_t result = ImportDllExports(dll, prefix);
  SortWhenSeveral();
  return result;
}

int64_t ImportFunction(int64_t module, const std::string& name, const std::string& alias) {
  FARPROC address = GetProcAddress(ResolveModule(module), name.c_str());
  if (!address) RaiseError(Err::DllFunctionMissing, name);
  const int64_t value = reinterpret_cast<intptr_t>(address);
  DllFunctionTable->Add(AnsiUpper(alias.empty() ? name : alias), value);
  SortWhenSeveral();
  return value;
}
