// Freeing the process's ODBC environment at the end of the program.
#include "services/sql/odbc_environment.h"

#include "services/sql/odbc_binding.h"
#include "services/sql/sql_state.h"

void FreeOdbcEnvironment() {
  if (!OdbcEnvironment) return;
  OdbcEntryTable.FreeEnv(OdbcEnvironment);
  UnbindOdbcLibrary();
  OdbcEnvironment = nullptr;
}
