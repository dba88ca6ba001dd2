// Scaled integers of the Firebird client (NUMERIC and DECIMAL columns) as
// decimal texts.
#pragma once
#include <cstdint>
#include <string>

// The trimmed integer text with "." inserted before its last -scale digits
// (zeros added in front as needed, after a minus sign): 12345 and -2 give
// 123.45, 5 gives 0.05, -5 gives -0.05. A scale of 0 or more leaves it.
std::string ScaleNumberText(const std::string& number, int32_t scale);
