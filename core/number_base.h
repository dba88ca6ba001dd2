// Integers written in any base from 2 to 36: reading them, and writing them
// as digits in a field of fixed width.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/values.h"

// Blanks and "-" before the first digit are skipped, a "-" making the value
// negative; digits are "0".."9" and then letters of either case up to the
// base. Any other character, also a blank or "-" after a digit, ends the
// number: the value read so far is returned and error becomes 1. Texts of
// 256 characters or more give 0 with error 1. An empty text gives 0 with
// error 0. Values beyond 64 bits wrap.
int64_t StrToIntBase(std::string_view text, int base, int& error);

// The value as digits of the base (0-9, then A-Z) in exactly `width`
// positions. Without zero fill, leading zeros become blanks and a negative
// value gets "-" just before its first digit; with zero fill, "-" takes the
// first position when that holds a zero. When the digits do not fit, or a
// negative value finds no room for its sign, every position is "*".
std::string IntToStrBase(int base, int width, bool zeroFill, int64_t value);

// A system-variable operand in r.Text that is a number
// written with a base prefix ("$" 16, "&" 8, "%" 2): true with the number in
// r.Int64Value, its decimal text in r.Text and value type 64-bit integer;
// false, r unchanged, for any other operand.
bool ReadBaseNumberOperand(TRPar& r);
