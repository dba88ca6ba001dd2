// The modules a program loads (USEDLL, IMPORTDLL) and frees (FREEDLL). Module
// handles can lie above 4 GiB in a 64-bit process while programs often keep
// them in 32-bit "&" variables; the registry remembers every full handle it
// hands out so that such a truncated value resolves back to the full one.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

// Records one reference to a module the program loaded.
void RememberModule(HMODULE module);
// Drops one reference; the entry goes when its last reference goes.
void ForgetModule(HMODULE module);
// The full handle for a value the program passes as a module: a remembered
// handle equal to the value; else, for a value that fits in 32 bits
// (zero- or sign-extended), the newest remembered handle with the same low
// 32 bits; else the value itself.
HMODULE ResolveModule(int64_t value);

// USEDLL: loads the named DLL (an empty name loads nothing) and returns its
// full module handle, 0 on failure with warning 247 naming the DLL.
int64_t UseDll(const std::string& name);
// FREEDLL for one handle: resolves it and releases the module; 0 and failures
// are ignored.
void FreeDll(int64_t value);
