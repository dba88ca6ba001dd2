// The last regular-expression match.
#include "builtins/regex_match.h"

std::string MatchText;
int32_t MatchPos = 0, MatchLen = 0;
