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

// Function codes of compiled code that stand for no name, by the Id of their
// line: FN_METHOD_CALL is 19.
enum SpecialFunctionCode : uint8_t {
#define FUNCTION(name, code, handler)
#define SPECIAL_FUNCTION(id, code) FN_##id = code,
#include "core/codes/functions.def"
};
// The codes of the named functions lie from FirstFunctionCode to
// LastFunctionCode.
constexpr int FirstFunctionCode = 17;
constexpr int LastFunctionCode = 253;
// The code of a built-in function name, where a program needs one by name
// when it is compiled (PROCADDR); -1 when the list has no such name.
constexpr int ListedFunctionCode(std::string_view name) {
#define FUNCTION(listed, code, handler) \
  if (name == listed) return code;
#include "core/codes/functions.def"
  return -1;
}

// The codes of the system variables with a handler lie from FirstSysvarCode
// to LastSysvarCode.
constexpr int FirstSysvarCode = 104;
constexpr int LastSysvarCode = 253;

// Marks of coded argument text besides "@" and a function code: an operator
// is the operator mark, its letter, its precedence and "|"; a DEF constant or
// DEF function named in the text is its type character, the DEF mark and the
// 4-byte line target of its DEF line.
constexpr char CodedOperatorMark = '\x15';
constexpr char CodedDefMark = '\xFE';
// Whether a byte of coded text is followed by a 4-byte line target: the DEF
// mark and the codes of a procedure or DEF function called as a function.
constexpr bool IsLineTargetCode(unsigned char code) {
  return code == FN_DEF_FUNCTION_CALL || code == static_cast<unsigned char>(CodedDefMark) ||
         code == FN_PROCEDURE_CALL;
}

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
