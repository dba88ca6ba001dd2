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
// One operand read from its text (written, trimmed, without its sign) in the
// running executor's spelling, with the type expected of it: a bracket's
// content evaluated on its own, a call made, anything else read as a
// literal, system variable, number, array, element, member or variable. Its
// value in EvalResult, before its sign and type check.
void ReadOperandFromText(const TParStack& params, const std::string& written, int mode);
