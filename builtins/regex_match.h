// The last regular-expression match ($MATCH, %MATCHPOS, %MATCHLEN).
#pragma once
#include <cstdint>
#include <string>

extern std::string MatchText;
extern int32_t MatchPos, MatchLen;
