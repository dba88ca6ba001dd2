// The system-variable dispatcher: the list of names in its fixed order, then
// numbers with a base prefix, then DEF constants.
#include "core/system_vars.h"

#include <windows.h>

#include <cstring>

#include "core/number_base.h"
#include "core/settings.h"
#include "core/codes/handlers.h"
#include "core/def_functions.h"
#include "core/head_lines.h"
#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/program_lines.h"
#include "core/string_escapes.h"
#include "core/text_helpers.h"

namespace {

// Resolves the operand in EvalResult.Text to a value. GetSystemVar clears the number fields, then
// tries the name table, base-prefixed numbers and DEF constants until one succeeds. Handlers have
// no parameters or result, so they pass everything through EvalResult. A source may write just one
// number form; CompleteSysVarNumbers then derives the others, so it has to run after the source.
struct TSysVar {
  const char* Name;
  size_t Length;
  void (*Handler)();
};

const TSysVar SystemVariables[] = {
#define SYSVAR(name, code, handler) {name, sizeof(name) - 1, handler},
#include "core/codes/sysvars.def"
};

bool RunSystemVariable(const std::string& name) {
  for (const TSysVar& v : SystemVariables) {
    // Comparing lengths first keeps memcmp inside name and stops a table name from matching a
    // longer operand that begins with it.
    if (v.Length == name.size() && std::memcmp(v.Name, name.data(), v.Length) == 0) {
      v.Handler();
      return true;
    }
  }
  return false;
}

// A program line "DEF name value" whose name is the operand.
bool ReadDefConstant() {
  TRPar& r = EvalResult;
  const int32_t line = FindHeadLine(THeadKind::DefConstant, r.Text);
  std::string name, value;
  if (line == 0 || !ReadDefConstantLine(ProgramLines[size_t(line)], name, value)) return false;
  switch (r.Text[0]) {
    case '$':
      r.ValueType = VT_STRING;
      // Quotes go only as a pair; a value that is a single quote character stays as it is.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
      r.Text = Settings.Escape > 0 ? ExpandEscapes(value) : value;
      break;
    case '%':
    case '&':
      r.IntValue = ParseIntSafe(value);
      r.FloatValue = r.IntValue;
      break;
    default:
      r.FloatValue = ParseFloatSafe(value);
      // Narrowing through 64 bits keeps the low 32 bits: 4294967297.0 gives 1.
      r.IntValue = static_cast<int32_t>(DoubleToInt64(r.FloatValue));
      break;
  }
  return true;
}

}  // namespace

bool SystemVarMayRunCode(std::string_view name) {
  // PeekMessage delivers the messages other threads send; the shell's folder
  // lookups may wait for messages too.
  return name == "%PEEKMESSAGE" || name == "$USERDIR" || name == "$APPDATADIR";
}

void CompleteSysVarNumbers() {
  TRPar& r = EvalResult;
  if (r.ValueType == VT_INT64) {
    r.IntValue = static_cast<int32_t>(static_cast<uint32_t>(r.Int64Value));
    r.FloatValue = static_cast<double>(r.Int64Value);
  } else {
    // Zero counts as "not written": an IntValue of 7 with FloatValue 0 yields 7.0, while two
    // nonzero values both stay.
    if (r.FloatValue == 0) r.FloatValue = r.IntValue;
    else if (r.IntValue == 0) r.IntValue = static_cast<int32_t>(DoubleToInt64(r.FloatValue));
    r.Int64Value = r.IntValue;
  }
  r.SingleValue = DoubleToSingle(r.FloatValue);
}

void SetSysVarInt(int32_t value) {
  EvalResult.IntValue = value;
  EvalResult.ValueType = VT_INT;
}

void SetSysVarLong(int32_t value) {
  EvalResult.IntValue = value;
  EvalResult.ValueType = VT_LONG;
}

void SetSysVarHandle(int64_t value) {
  EvalResult.Int64Value = value;
  // This type selects the 64-bit branch of CompleteSysVarNumbers; the other branch would overwrite
  // Int64Value with IntValue.
  EvalResult.ValueType = VT_INT64;
}

void SetSysVarFloat(double value) {
  EvalResult.FloatValue = value;
  EvalResult.ValueType = VT_FLOAT;
}

void SetSysVarText(const std::string& value) {
  EvalResult.Text = value;
  EvalResult.ValueType = VT_STRING;
}

void GetSystemVar(const TParStack&) {
  TRPar& r = EvalResult;
  // Leftovers of an earlier evaluation would otherwise pass for values the source wrote.
  r.IntValue = 0;
  r.Int64Value = 0;
  r.FloatValue = 0;
  r.SingleValue = 0;
  // Copied because the sources may overwrite r.Text, and the error must name the operand as given.
  const std::string operand = r.Text;
  const bool found = RunSystemVariable(operand) || ReadBaseNumberOperand(EvalResult) || ReadDefConstant();
  CompleteSysVarNumbers();
  if (!found) RaiseError(Err::UnknownSystemVar, operand);
}
