// Reading an integer written in any base from 2 to 36.
#pragma once
#include <cstdint>
#include <string_view>

// Leading blanks are skipped, an optional "-" may stand before the digits;
// digits are "0".."9" and then letters of either case up to the base. error
// becomes 1 at a character that is no digit of the base (also a blank after
// the digits) and for texts of 256 characters or more, else 0. An empty text
// gives 0 with error 0. Values beyond 64 bits wrap.
int64_t StrToIntBase(std::string_view text, int base, int& error);
