// Binding the ODBC entry points by name.
#include "services/sql/odbc_binding.h"

#include <string>

#include "services/sql/entry_binding.h"

// Fills one process-wide table with the ODBC functions, so the rest of the program calls the
// driver manager through pointers. The bind step loads the library, resolves the names into a
// local table and publishes it only when complete. Each successful bind needs a matching unbind,
// because Windows counts the loads.
TOdbcEntryTable OdbcEntryTable{};

bool BindOdbcLibrary() {
  char dir[MAX_PATH] = "";
  const UINT n = GetSystemDirectoryA(dir, MAX_PATH);
  // A result of MAX_PATH or more is the size needed, which means that dir was not filled.
  if (n == 0 || n >= MAX_PATH) return false;
  const std::string path = std::string(dir) + "\\ODBC32.DLL";
  HMODULE module = LoadLibraryA(path.c_str());
  // Values up to 32 count as failure, null included.
  if (reinterpret_cast<uintptr_t>(module) <= 32) return false;
  TOdbcEntryTable t{};
  t.Module = module;
  // The && chain stops at the first missing name, and the load is then given back below.
  const bool all = BindEntry(module, t.RowCount, "SQLRowCount") && BindEntry(module, t.AllocEnv, "SQLAllocEnv") &&
                   BindEntry(module, t.Error, "SQLErrorW") &&
                   BindEntry(module, t.DescribeCol, "SQLDescribeColW") &&
                   BindEntry(module, t.BindCol, "SQLBindCol") && BindEntry(module, t.FreeEnv, "SQLFreeEnv") &&
                   BindEntry(module, t.AllocConnect, "SQLAllocConnect") &&
                   BindEntry(module, t.AllocStmt, "SQLAllocStmt") &&
                   BindEntry(module, t.FreeConnect, "SQLFreeConnect") &&
                   BindEntry(module, t.ExecDirect, "SQLExecDirectW") && BindEntry(module, t.Fetch, "SQLFetch") &&
                   BindEntry(module, t.Disconnect, "SQLDisconnect") &&
                   BindEntry(module, t.Transact, "SQLTransact") && BindEntry(module, t.FreeStmt, "SQLFreeStmt") &&
                   BindEntry(module, t.NumResultCols, "SQLNumResultCols") &&
                   BindEntry(module, t.DriverConnect, "SQLDriverConnectW") &&
                   BindEntry(module, t.SetConnectOption, "SQLSetConnectOption") &&
                   BindEntry(module, t.Prepare, "SQLPrepareW") && BindEntry(module, t.Execute, "SQLExecute") &&
                   BindEntry(module, t.BindParameter, "SQLBindParameter") &&
                   BindEntry(module, t.GetData, "SQLGetData");
  if (!all) {
    FreeLibrary(module);
    return false;
  }
  OdbcEntryTable = t;
  return true;
}

void UnbindOdbcLibrary() {
  // The table keeps its pointers, since other loads may still hold the library.
  if (OdbcEntryTable.Module) FreeLibrary(OdbcEntryTable.Module);
}
