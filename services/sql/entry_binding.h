// Looking up one entry point of a client library by name into a typed slot
// of an entry table; the ODBC and Firebird bindings fill their tables with it.
#pragma once
#include <windows.h>

// Sets slot to the named entry point of module; false when it is missing.
template <typename F>
bool BindEntry(HMODULE module, F& slot, const char* name) {
  slot = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return slot != nullptr;
}
