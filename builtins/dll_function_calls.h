// The DLL calls that the function dispatchers make for a name: a function
// entered into the imported-function table, and a function of a system
// library called by its name (the OpenGL family's "gl", "glu" and "wgl"
// members). Both read their arguments off StatementArgs and leave the 32-bit
// result in EvalResult as a 64-bit integer (value type 5).
#pragma once
#include <cstdint>
#include <string>

#include "builtins/dll_calls.h"
#include "core/values.h"

// The shared argument rule: while the first top-level delimiter of the
// remaining argument text is ",", one argument up to ","; then the last one up
// to ")".
void ReadDllCallArguments(const TParStack& params, TDllArgs& args);

// EvalResult := the full 64-bit rax as a value of type 5 (its text written
// under NUMWIDTH); the 32-bit form is the low half.
void SetDllCallResult(int64_t rax);

// A function of the imported-function table at `address`, with the CALLCONV
// setting; an argument text that is empty or exactly ")" has no arguments.
void CallImportedFunction(const TParStack& params, int64_t address);

// Loads the system library `dll`, looks `function` up (errors 247 and 248,
// then no call), reads the arguments (none for an empty text, exactly one
// when the first top-level delimiter is ")"), calls with `convention` and
// frees the library.
void CallLibraryFunction(const TParStack& params, const std::string& convention,
                         const std::string& dll, const std::string& function);
