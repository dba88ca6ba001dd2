// Lifetime of the ODBC environment: the SQL layer creates it on first use;
// the program end frees it here.
#include "services/sql/odbc_environment.h"

#include <windows.h>

void* OdbcEnvironment = nullptr;
HMODULE OdbcLibrary = nullptr;

void FreeOdbcEnvironment() {
  if (!OdbcEnvironment) return;
  using FreeHandleFn = short(WINAPI*)(short, void*);
  if (OdbcLibrary) {
    auto freeHandle = reinterpret_cast<FreeHandleFn>(GetProcAddress(OdbcLibrary, "SQLFreeHandle"));
    if (freeHandle) freeHandle(1 /* SQL_HANDLE_ENV */, OdbcEnvironment);
    FreeLibrary(OdbcLibrary);
  }
  OdbcEnvironment = nullptr;
  OdbcLibrary = nullptr;
}
