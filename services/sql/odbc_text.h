// Windows-1252 texts to and from the UTF-16 texts of the ODBC W entry points.
#pragma once
#include <string>

std::wstring OdbcWide(const std::string& text);
std::string OdbcAnsi(const wchar_t* text, size_t length);
