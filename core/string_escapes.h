// Backslash sequences in string literals: control characters, quotes, bytes
// in hexadecimal and the value of a variable (backslash, colon, name).
#pragma once
#include <string>

// The text between the quotes of a literal with its escapes expanded. In
// strict mode (ESCAPE 2 or more) a sequence that cannot be expanded is error
// 158; it is copied unchanged in every mode.
std::string ExpandEscapes(const std::string& text);
// The same, writing into out (whose storage is reused).
void ExpandEscapes(const std::string& text, std::string& out);

// A float as the general number format writes it: at most `precision`
// significant digits, trailing zeros dropped, scientific form for very large
// and very small values, the system's decimal separator.
std::string FloatToGeneralText(double value, int precision);
