// Text helpers shared by all code that works on program text: upper-casing,
// searches that respect string literals and bracket nesting, field extraction,
// replacement and counting, and 16-bit twins for the wide-string functions.
// Positions are 1-based; 0 means "not found".
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/short_text_copy.h"

std::string UpperCaseAscii(const std::string& text);
std::string UpperCaseGerman(const std::string& text);
void UpcaseNameInPlace(std::string& text);

// The first (last) separator outside literals and brackets; where the
// running executor's spelling has binary bytes in operands (coded text),
// those of coded calls and line targets are stepped over.
int PosTopLevel(char separator, const std::string& text);
int LastPosTopLevel(char separator, const std::string& text);
int PosOutsideQuotes(const std::string& search, const std::string& text);
int LastCharPos(char ch, const std::string& text);
int PosExW(const std::wstring& search, const std::wstring& text, int start);

std::string GetField(std::string_view text, std::string_view separator, int n);
std::wstring GetFieldW(const std::wstring& text, const std::wstring& separator, int n);
int GetFieldStart(std::string_view text, std::string_view separator, int n);
int GetFieldStartW(const std::wstring& text, const std::wstring& separator, int n);

std::string ReplaceAll(const std::string& text, const std::string& search,
                       const std::string& replacement);
std::wstring ReplaceAllW(const std::wstring& text, const std::wstring& search,
                         const std::wstring& replacement);
std::string ReplaceOutsideQuotes(const std::string& text, const std::string& search,
                                 const std::string& replacement);
int CountSubstr(std::string_view text, std::string_view search);
int CountSubstrW(const std::wstring& text, const std::wstring& search);
std::wstring CopyW(const std::wstring& text, int index, int count);
void DeleteW(std::wstring& text, int index, int count);
bool IsNonZero(int value);

// The parts of text between the separators, all of them: n separators give
// n + 1 parts, empty ones included.
std::vector<std::string> Split(const std::string& text, char separator);

// Whether two texts are equal, compared eight bytes at a time in place
// rather than by a library call, which under Wine costs more than the
// comparison of a short text itself; for comparisons made on every
// statement, inline.
inline bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && SameShortBytes(a.data(), b.data(), a.size());
}

// A character that may follow the first one of a variable or system-variable
// name in an expression: an ASCII letter, a digit or "_".
inline bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}
// A character a name may begin with: an ASCII letter or "_".
inline bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// Trimming as the system does it: characters at or below the blank go.
std::string Trim(const std::string& text);
std::string TrimLeft(const std::string& text);
std::string TrimRight(const std::string& text);
