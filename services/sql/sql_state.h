// The state of the SQL layer that programs read: the last error text
// ($SQLERROR), the row count of the last statement (&SQLCOUNT) and the ODBC
// environment handle (&SQLENV; null while none exists).
#pragma once
#include <cstdint>
#include <string>

extern std::string SqlErrorText;
extern int32_t SqlRowCount;
extern void* OdbcEnvironment;
