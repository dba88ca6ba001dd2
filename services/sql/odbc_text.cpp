// Code-page conversion of the texts that cross the ODBC entry points.
#include "services/sql/odbc_text.h"

#include <windows.h>

// Both directions call the Windows converter twice: the first call measures the result, the second
// fills a string of exactly that size.
std::wstring OdbcWide(const std::string& text) {
  // The converter rejects a length of zero, so empty text has to return before the measuring call.
  if (text.empty()) return std::wstring();
  const int n = MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string OdbcAnsi(const wchar_t* text, size_t length) {
  if (length == 0) return std::string();
  const int n = WideCharToMultiByte(1252, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(1252, 0, text, static_cast<int>(length), out.data(), n, nullptr, nullptr);
  return out;
}
