// The program's ODBC environment, freed at program end.
#pragma once

// Frees the ODBC environment and releases the ODBC library when an
// environment exists; open connections are left to the driver manager.
void FreeOdbcEnvironment();
