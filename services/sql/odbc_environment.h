// The program's ODBC environment handle, freed at program end.
#pragma once

// Frees the ODBC environment and unloads the ODBC library when one exists.
void FreeOdbcEnvironment();
