// Writing registry values for the INI-writing statement: a string, an
// expandable string or a 32-bit number below a key path, which is created
// when missing. Each returns a failure description in errorText (left
// unchanged on success) instead of raising anything.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

// The texts are stored with their terminating zero, as the registry's
// readers expect of REG_SZ and REG_EXPAND_SZ data.
void RegWriteString(std::string& errorText, HKEY root, const std::string& valueName,
                    const std::string& keyPath, const std::string& data);
void RegWriteExpandString(std::string& errorText, HKEY root, const std::string& valueName,
                          const std::string& keyPath, const std::string& data);
void RegWriteDword(std::string& errorText, HKEY root, const std::string& valueName,
                   const std::string& keyPath, uint32_t data);
