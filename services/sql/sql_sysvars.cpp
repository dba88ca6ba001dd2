// System variables of the SQL layer.
#include "core/codes/handlers.h"
#include "core/settings.h"
#include "core/system_vars.h"
#include "services/sql/sql_state.h"

// Each handler passes the current value to the setter for its kind: text, handle or long.
void SvSqlError() { SetSysVarText(SqlErrorText); }
void SvSqlDbc() { SetSysVarHandle(Settings.SqlDbc); }
void SvSqlEnv() { SetSysVarHandle(reinterpret_cast<intptr_t>(OdbcEnvironment)); }
void SvSqlCount() { SetSysVarLong(SqlRowCount); }
