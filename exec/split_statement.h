// Preparing a statement: splitting it into keyword and rest, recognising a
// call written as a statement, and the check of quotes and brackets.
#pragma once
#include <string>

// Splits a trimmed statement text into its upper-cased keyword and the rest:
// "@" and the whole text for a call written as a statement (or a text that
// begins with "@"), "LET" and the whole text for name = expression, else the
// first word and the trimmed text after it. Keyword and rest keep their
// storage, so a statement run again allocates nothing.
void SplitStatement(const std::string& text, std::string& rest, std::string& keyword);
// The same on the characters text[0..length).
void SplitStatement(const char* text, size_t length, std::string& rest, std::string& keyword);

// True when the text begins with a name (array subscripts of "#" variables
// before a "]." stepped over) directly followed by "(".
bool IsExpressionStatement(const char* text, size_t length);
inline bool IsExpressionStatement(const std::string& text) {
  return IsExpressionStatement(text.data(), text.size());
}

// Error 238 when a double-quoted string is not closed, else error 255 with
// the text when the counts of "(" and ")" or of "[" and "]" differ. An
// apostrophe outside strings ends the check.
void CheckBrackets(const std::string& text);
// What CheckBrackets would raise for the text: 0 when the text is sound,
// else the error number.
int BracketFault(const std::string& text);
