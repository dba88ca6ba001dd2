// Recognising a function call written at the front of a text.
#pragma once
#include <string>

// True when the text begins with the form name "(": a name (array
// subscripts before a "]." are stepped over), possibly followed by blanks,
// then an opening bracket. Used by the evaluator for every operand and by
// the executor for statements.
bool IsFunctionCall(const std::string& text);
