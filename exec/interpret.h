// The statement executor.
#pragma once
#include <cstdint>

#include "core/values.h"

// Number of arguments of the current procedure call (%PCOUNT, %PARCOUNT).
extern int32_t ParamCount;

// Runs the program from the line after startLine until it ends.
void Interpret(TParStack& params, int32_t startLine);
