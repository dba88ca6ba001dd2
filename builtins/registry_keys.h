// The registry as the INI functions reach it: the pseudo file names that
// select a registry value or listing instead of an INI file ("HKEY_n",
// "HKEY_EXP_n", "HKEY_DW_n", "HKEY_?VAL_n", "HKEY_?KEY_n"), the root key a
// digit n names, and the access rights every registry routine asks for.
#pragma once
#include <windows.h>

#include <string>

// Longest key path the registry routines use; longer ones are cut.
constexpr size_t MaxRegistryKeyPath = 255;

enum class RegTarget { IniFile, String, ExpandString, Dword, ValueNames, Subkeys };

// The target that a file name selects by its prefix (compared without regard
// to case) and, for a registry target, the text after the prefix in rootText.
RegTarget RegistryTargetOf(const std::string& file, std::string& rootText);

// The predefined key HKEY_CLASSES_ROOT + n for a root text that is exactly
// one digit n from 0 to 6; false for any other text.
bool RegistryRootOf(const std::string& rootText, HKEY& root);

// The access mask with the registry view of the REG64 setting: the 64-bit
// view when it is set, else the 32-bit view, as a 32-bit program gets it by
// default (this build is a 64-bit program, whose default is the 64-bit view).
REGSAM RegistryAccess(REGSAM rights);
