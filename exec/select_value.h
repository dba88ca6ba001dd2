// The SELECT value as both executors keep it for the CASEOF comparisons.
#pragma once
#include <string>

// Keeps the value in EvalResult as the SELECT value of the block at
// SelectDepth, in all the forms the comparisons need (a 64-bit value whole,
// so it compares equal with itself), with no CASEOF matched yet. Error 216
// with the argument text when the value is no number or string. The SELECT
// arrays must reach SelectDepth.
void RecordSelectValue(const std::string& argument);
