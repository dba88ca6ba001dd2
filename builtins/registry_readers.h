// Reading registry values for READINI$: a string, an expandable string (as
// stored, references not expanded) or a 32-bit number, and the listing of a
// key's value names or subkeys into the internal string list. Like the
// writers they raise nothing about the registry itself: a failure is
// described in errorText (left unchanged on success), and the result is then
// the empty text, 0 or the count reached.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

// The value's bytes up to the first zero byte (at most 65535), whatever its
// registry type; the empty text for an empty value or a failure.
std::string RegReadString(std::string& errorText, HKEY root, const std::string& valueName,
                          const std::string& keyPath);
std::string RegReadExpandString(std::string& errorText, HKEY root, const std::string& valueName,
                                const std::string& keyPath);
// A value of at most 4 bytes as a little-endian number; 0 on failure.
uint32_t RegReadDword(std::string& errorText, HKEY root, const std::string& valueName,
                      const std::string& keyPath);

// Append one line per value ("name|type", the registry type in decimal) or
// per subkey ("name") to the internal list and return how many were found;
// a full list is error 232 for each name it drops.
int32_t RegListValueNames(std::string& errorText, HKEY root, const std::string& keyPath);
int32_t RegListSubkeys(std::string& errorText, HKEY root, const std::string& keyPath);
