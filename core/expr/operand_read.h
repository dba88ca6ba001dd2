// Reading variables and array elements into EvalResult (part of the
// evaluator).
#pragma once
#include <cstdint>
#include <string>

#include "core/evaluator.h"

// The simple variable at VarTable[index]; in mode 11 a "%" or "&" variable
// yields the address of its value cell with value type 11.
void ReadSimpleVariable(int32_t index, int mode);
// The element of ArrayTable[index] that info selects (dynamic arrays have
// their Count refreshed first).
void ReadArrayElement(int32_t index, const TArrInfo& info);
