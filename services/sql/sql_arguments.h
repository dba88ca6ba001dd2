// The SQL text argument of DB.SQLEXEC, DB.SQLGETBLOB, DB.SQLPUTBLOB,
// DB.FBEXEC, DB.FBGETBLOB and DB.FBPUTBLOB: a string expression in which,
// while SQLEMBEDDED is on, program variables named after a colon outside
// single quotes are replaced by their values.
#pragma once
#include <string>

struct TFunctionCall;

// 1-based position of the first ch outside single-quoted stretches, 0 when
// there is none.
size_t PosOutsideSingleQuotes(char ch, const std::string& text);

// Replaces every marker by its variable's value. A marker is a colon and a
// plain variable name (letters, digits, "_") ended by its type character
// ("$" text; "%", "&" or "!" number) or by ";" when the name is declared
// (the ";" is dropped). The variable is read directly, never evaluated as
// an expression: a text goes in between single quotes with each single
// quote doubled, a number in its STR$ form. False (after error 279) when a
// marker is malformed and false (after the evaluator's error) when its
// variable does not exist; the statement must then not run.
bool SubstituteSqlVariables(const std::string& text, std::string& result);

// Evaluates the next argument as a string (terminator "," or ")") and
// applies the markers when SQLEMBEDDED is on; false when the statement must
// not run.
bool ReadSqlArgument(TFunctionCall& call, char terminator, std::string& sql);
