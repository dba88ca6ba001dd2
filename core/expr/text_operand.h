// The text step of the evaluation: an operand the reading of a form does
// not take apart, read from its text each time the run reaches it.
#pragma once
#include <string>

#include "core/values.h"

// One operand read from its text (written, trimmed, without its sign) in the
// running executor's spelling, with the type expected of it: a bracket's
// content evaluated on its own, a call made, anything else read as a
// literal, system variable, number, array, element, member or variable. Its
// value in EvalResult, before its sign and type check.
void ReadOperandFromText(const TParStack& params, const std::string& written, int mode);
