// DEF functions: program lines "DEF name(count) body" that define a function
// by an expression over its parameters, or by a function of a DLL ("!" dll,
// function).
#pragma once
#include <string>

struct TFunctionCall;

// Whether the program line is a DEF line of a function: then `name` receives
// the name before its "(" without one leading "@", upper-cased by the ANSI
// rules, `definition` the line from its fifth character on, trimmed, and
// `open` the index of its first "(".
bool ReadDefFunctionLine(const std::string& line, std::string& name,
                         std::string& definition, size_t& open);

// Whether the program line is a DEF line of a constant, "DEF name value":
// then `name` receives the name up to the first blank, upper-cased by the
// ANSI rules, and `value` the rest, trimmed.
bool ReadDefConstantLine(const std::string& line, std::string& name, std::string& value);

// Whether the program line is the DEF line of the function `name` (already
// upper-cased). On a match `definition` receives the line from its fifth
// character on, trimmed, and `open` the index of its first "(".
bool IsDefFunctionLine(const std::string& line, const std::string& name,
                       std::string& definition, size_t& open);

// Runs the DEF function of the matched line with the call's arguments in
// StatementArgs; the value is left in EvalResult.
void RunDefFunction(TFunctionCall& call, const std::string& definition, size_t open);
