// Leaving a function handler's value in EvalResult in all representations.
#pragma once
#include <cstdint>
#include <string>

void SetIntResult(int32_t value);
void SetInt64Result(int64_t value);
void SetTextResult(const std::string& text);
