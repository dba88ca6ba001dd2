// Reading an integer written in any base from 2 to 36.
#pragma once
#include <cstdint>
#include <string_view>

#include "core/values.h"

// Leading blanks are skipped, an optional "-" may stand before the digits;
// digits are "0".."9" and then letters of either case up to the base. error
// becomes 1 at a character that is no digit of the base (also a blank after
// the digits) and for texts of 256 characters or more, else 0. An empty text
// gives 0 with error 0. Values beyond 64 bits wrap.
int64_t StrToIntBase(std::string_view text, int base, int& error);

// A system-variable operand in r.Text that is a number
// written with a base prefix ("$" 16, "&" 8, "%" 2): true with the number in
// r.Int64Value, its decimal text in r.Text and value type 64-bit integer;
// false, r unchanged, for any other operand.
bool ReadBaseNumberOperand(TRPar& r);
