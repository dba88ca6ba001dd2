// Importing DLL functions by name into the imported-function table: all
// exports of a DLL under a prefix (IMPORTDLL) or one function under an alias
// (IMPORTFUNC). Names enter the table upper-cased with the ANSI upper case.
#pragma once
#include <cstdint>
#include <string>

// Loads the DLL (error 247 naming it when that fails, result 0). With prefix
// "*" appends every exported name to the internal list (error 232 when the
// list is full), frees the DLL and returns the number of names; with any
// other prefix adds prefix + name of every export with a non-zero address to
// the table, keeps the DLL loaded and returns its full module handle. A DLL
// without named exports gives 0 for "*" (and is freed), else its handle.
int64_t ImportDllExports(const std::string& dll, const std::string& prefix);
// IMPORTDLL: ImportDllExports, then the table is sorted when it holds more
// than one entry.
int64_t ImportDll(const std::string& dll, const std::string& prefix);
// IMPORTFUNC: looks the name up in the module (a 32-bit module value is
// resolved to the full handle of a DLL the program loaded); missing: error
// 248 naming it. Adds the alias (the name when the alias is empty),
// upper-cased, with the address, also when that is 0 (a lookup that finds 0
// counts as not found), sorts the table when it holds more than one entry and
// returns the address.
int64_t ImportFunction(int64_t module, const std::string& name, const std::string& alias);
