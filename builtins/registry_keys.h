// The registry as the INI functions reach it: the pseudo file names that
// select a registry value or listing instead of an INI file ("HKEY_n",
// "HKEY_EXP_n", "HKEY_DW_n", "HKEY_?VAL_n", "HKEY_?KEY_n", prefixes compared
// without regard to case), the root key that the digit n names
// (HKEY_CLASSES_ROOT + n, 0 to 6), and the access rights every registry
// routine asks for.
#pragma once
#include <windows.h>

#include <string>

// Longest key path the registry routines use; longer ones are cut.
constexpr size_t MaxRegistryKeyPath = 255;

enum class RegTarget { IniFile, String, ExpandString, Dword, ValueNames, Subkeys };

// Where the file and section of an INI function lead: the target and, for
// the registry, its root key. False after error 2000 for a section longer
// than a key path, and after warning 305 for a registry file name whose root
// is no digit 0 to 6 or which asks for a listing where only values are
// allowed (withListings false).
bool ResolveIniTarget(const std::string& file, const std::string& section, bool withListings,
                      RegTarget& target, HKEY& root);

// The access mask with the registry view of the REG64 setting: the 64-bit
// view when it is set, else the 32-bit view, as a 32-bit program gets it by
// default (this build is a 64-bit program, whose default is the 64-bit view).
REGSAM RegistryAccess(REGSAM rights);
