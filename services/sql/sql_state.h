// The state of the SQL layers that programs read: the last error text
// ($SQLERROR), the row count of the last ODBC statement (&SQLCOUNT), the
// process's one ODBC environment (&SQLENV; null while none exists) and the
// number of open ODBC connections.
#pragma once
#include <cstdint>
#include <string>

extern std::string SqlErrorText;
extern int32_t SqlRowCount;
extern void* OdbcEnvironment;
extern int32_t OdbcConnectionCount;
