// The DLL body of a DEF function ("!" dll, function).
#pragma once
#include "core/values.h"

struct TFunctionCall;

// Reads the DLL and function names off StatementArgs and calls the function
// with the arguments of slots 1..count: a string literal (literal[k]) passes
// its characters, every other argument its integer. Error 247 when the DLL
// does not load, 248 when it lacks the function.
void RunDefDllBody(TFunctionCall& call, const TParStack& slots, const bool* literal, int count);
