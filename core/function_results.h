// Leaving a function handler's value in EvalResult in all representations.
#pragma once
#include <cstdint>
#include <string>

// Set while a built-in function called from a prepared expression runs and
// nothing but that expression will read its value: a number result then
// leaves its texts waiting (EvalResultTextsPending), since the expression
// makes them anew only when something reads them. A statement that starts
// and EvalParam's reading clear it.
extern bool BuiltinResultTextsMayWait;

void SetIntResult(int32_t value);
void SetLongResult(int32_t value);   // value type long integer ("&")
void SetInt64Result(int64_t value);
// A byte count as a 64-bit integer whose 32-bit form stops at 2147483647.
void SetByteCountResult(int64_t value);
void SetFloatResult(double value);
void SetTextResult(const std::string& text);
// A string result built straight in EvalResult: StartTextResult empties
// EvalResult, keeping its text's storage, and returns the text to build;
// FinishTextResult makes the value a string in all representations.
std::string& StartTextResult();
void FinishTextResult();
void SetWideTextResult(const std::wstring& text);
// A whole array: its index in the array table (value type 20).
void SetArrayResult(int32_t arrayIndex);
