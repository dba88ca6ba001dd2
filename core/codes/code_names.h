// Names and codes of the three name spaces, from the code lists: name to code
// for the compiler, code to name for traces and map files. They hold no
// handler, so a program that only codes names links none. Every lookup is a
// linear scan in list order.
#pragma once
#include <cstdint>
#include <string_view>

// Statement codes by the Id of their line: STMT_PRINT is 162, STMT_LABEL_LINE
// 254. Keywords that share a code give equal values (STMT_WEND, STMT_ENDWHILE).
enum StatementCode : uint8_t {
#define STATEMENT(id, name, code, handler) STMT_##id = code,
#define CODE_STATEMENT(id, text, code) STMT_##id = code,
#include "core/codes/statements.def"
};

// The code of a statement keyword, compared exactly (keywords are upper
// case), or -1 when the list has no such keyword. The codes that stand for no
// keyword are never found by their text.
int StatementCodeOf(std::string_view keyword);
// The code of a function name (upper case), the parameter functions and the
// old names included, or -1.
int FunctionCodeOf(std::string_view name);
// The code of a system variable, type character included (upper case), or -1
// when the list has no such name or the name has no code.
int SysvarCodeOf(std::string_view name);

// The name of a code: the name on the first line of the list with that code,
// for a code without a keyword its text, such as "(label line)"; nullptr when
// no line has the code.
const char* StatementNameOf(int code);
const char* FunctionNameOf(int code);
const char* SysvarNameOf(int code);
