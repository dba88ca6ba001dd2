// Small text helpers of the dBase engine: case, blanks, fixed byte fields and
// the decimal-text to double conversion of numeric keys and fields.
#pragma once
#include <cstdint>
#include <string>

std::string DbUpper(std::string text);
std::string DbTrimLeft(const std::string& text);
std::string DbTrimRight(const std::string& text);
std::string DbTrim(const std::string& text);
// The bytes before the first zero; empty when no zero lies within size.
std::string DbFromZeroTerminated(const uint8_t* bytes, size_t size);
// Stores text into a zero-filled field of width bytes, cut to the width.
void DbStoreFixed(uint8_t* field, size_t width, const std::string& text);
// The decimal text as a double: leading blanks skipped, signs, decimals and
// an exponent read; other characters ignored. invalidAt gets the 1-based
// position of the last ignored character, 0 when there was none.
double DbDecimalToDouble(const std::string& text, int32_t& invalidAt);
// A whole number with leading blanks allowed; false for anything else.
bool DbParseWhole(const std::string& text, int64_t& value);
// The number right-aligned in width characters with decimals places.
std::string DbFormatNumber(double value, int width, int decimals);
