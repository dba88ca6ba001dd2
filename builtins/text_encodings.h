// Base64 (the RFC 4648 alphabet with "=" padding) and UTF-8, on the byte
// strings and wide strings of the language.
#pragma once
#include <string>

// The Base64 text of any bytes, without line breaks.
std::string EncodeBase64(const std::string& bytes);

// The value 0..63 of a character of the alphabet; 61 for any other
// character, "=" included.
int Base64CharValue(char c);

// The bytes of a Base64 text. CR, LF, blanks and tabs are skipped (mail
// splits Base64 into lines); missing padding is tolerated; any other
// character outside the alphabet counts as the value 61.
std::string DecodeBase64(const std::string& text);

// UTF-8 of a wide string: a surrogate pair becomes one 4-byte sequence, every
// other unit (a lone surrogate too) 1 to 3 bytes.
std::string EncodeUtf8(const std::wstring& text);

// The wide string of UTF-8 bytes (1- to 4-byte sequences; 4-byte ones become
// surrogate pairs). A malformed text, a sequence cut short included, gives
// the empty string; nothing is read past the end.
std::wstring DecodeUtf8(const std::string& bytes);
