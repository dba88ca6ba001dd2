// Argument coding: the argument text of one statement turned into coded
// text. Word and multi-character operators become four-byte operator codes,
// type words of declarations become type letters, system variables become
// their type character and code byte, DEF constants a six-byte reference,
// function calls "@" with a function byte, and blanks outside strings go.
#pragma once
#include <string>

namespace Compiler {

// The coded form of args, the argument text of a statement with this
// keyword and statement code; empty for an empty text.
std::string TokenizeArguments(const std::string& args, const std::string& keyword, int code);

// Every occurrence of search outside double-quoted parts replaced, compared
// in upper case ("a" to "z"), left to right, inserted text not searched again.
std::string ReplaceTextIgnoreCase(const std::string& text, const std::string& search,
                                  const std::string& replacement);

// The coded form of a name that begins with a type character (upper case):
// a system variable, a hexadecimal "$" number, a DEF constant, or the name.
std::string SystemVariableCode(const std::string& name);

// True when the text begins with a call: a name before a "(" at position 2
// or later holding no separator character (subscripts before "]." stepped
// over).
bool IsCallName(const std::string& text);

}  // namespace Compiler
