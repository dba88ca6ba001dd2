// System variables: the value of an operand that begins with "!", "$", "%"
// or "&": one of the names of the system-variable list, else a number written
// with a base prefix ("$" 16, "&" 8, "%" 2), else a constant of a DEF line of
// the program; error 100 otherwise.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/values.h"

// EvalResult.Text holds the operand (upper-cased), EvalResult.ValueType the
// type of its first character; the value is left in EvalResult.
void GetSystemVar(const TParStack& params);

// The value type an operand's first character presets: "$" a string, "%"
// an integer, "&" a long integer, "!" a float.
inline uint8_t SystemVarPresetType(char first) {
  return first == '$' ? VT_STRING : first == '%' ? VT_INT : first == '&' ? VT_LONG : VT_FLOAT;
}

// Whether reading the system variable of that name (upper case, type
// character included) may run program code: it lets Windows call the
// program's window procedures, and so a SUBCLASSPROC.
bool SystemVarMayRunCode(std::string_view name);

// Fills the number forms a system variable's handler left out, from the one
// it wrote: the 32-bit, 64-bit and float values from each other, and the
// single from the float.
void CompleteSysVarNumbers();

// Helpers of the value handlers: each writes one representation and the
// value type.
void SetSysVarInt(int32_t value);
void SetSysVarLong(int32_t value);
void SetSysVarHandle(int64_t value);
void SetSysVarFloat(double value);
void SetSysVarText(const std::string& value);
