// Binding the ODBC entry points by name.
#include "services/sql/odbc_binding.h"

#include <string>

TOdbcEntryTable OdbcEntryTable{};

namespace {

template <typename F>
bool Bind(HMODULE module, F& slot, const char* name) {
  slot = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return slot != nullptr;
}

}  // namespace

bool BindOdbcLibrary() {
  char dir[MAX_PATH] = "";
  const UINT n = GetSystemDirectoryA(dir, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return false;
  const std::string path = std::string(dir) + "\\ODBC32.DLL";
  HMODULE module = LoadLibraryA(path.c_str());
  if (reinterpret_cast<uintptr_t>(module) <= 32) return false;
  TOdbcEntryTable t{};
  t.Module = module;
  const bool all = Bind(module, t.RowCount, "SQLRowCount") && Bind(module, t.AllocEnv, "SQLAllocEnv") &&
                   Bind(module, t.Error, "SQLErrorW") &&
                   Bind(module, t.DescribeCol, "SQLDescribeColW") &&
                   Bind(module, t.BindCol, "SQLBindCol") && Bind(module, t.FreeEnv, "SQLFreeEnv") &&
                   Bind(module, t.AllocConnect, "SQLAllocConnect") &&
                   Bind(module, t.AllocStmt, "SQLAllocStmt") &&
                   Bind(module, t.FreeConnect, "SQLFreeConnect") &&
                   Bind(module, t.ExecDirect, "SQLExecDirectW") && Bind(module, t.Fetch, "SQLFetch") &&
                   Bind(module, t.Disconnect, "SQLDisconnect") &&
                   Bind(module, t.Transact, "SQLTransact") && Bind(module, t.FreeStmt, "SQLFreeStmt") &&
                   Bind(module, t.NumResultCols, "SQLNumResultCols") &&
                   Bind(module, t.DriverConnect, "SQLDriverConnectW") &&
                   Bind(module, t.SetConnectOption, "SQLSetConnectOption") &&
                   Bind(module, t.Prepare, "SQLPrepareW") && Bind(module, t.Execute, "SQLExecute") &&
                   Bind(module, t.BindParameter, "SQLBindParameter") &&
                   Bind(module, t.GetData, "SQLGetData");
  if (!all) {
    FreeLibrary(module);
    return false;
  }
  OdbcEntryTable = t;
  return true;
}

void UnbindOdbcLibrary() {
  if (OdbcEntryTable.Module) FreeLibrary(OdbcEntryTable.Module);
}
