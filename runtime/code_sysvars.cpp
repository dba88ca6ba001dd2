// System variables in compiled code: the code byte after the type character
// picks the handler by one table lookup (made from the system-variable list);
// five codes read the runtime's own values. Code 254 names a DEF constant by
// its line; any other byte begins a name the compiler left as text, read as
// a number constant ("$" hexadecimal, "&" octal, "%" binary).
#include "runtime/code_sysvars.h"

#include <windows.h>

#include <array>
#include <string_view>

#include "core/codes/code_names.h"
#include "core/number_base.h"
#include "core/settings.h"
#include "core/codes/handlers.h"
#include "core/compiled_code_file.h"
#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/string_escapes.h"
#include "core/system_vars.h"
#include "gui/subclass_state.h"
#include "gui/window_capture.h"
#include "runtime/code_program.h"

namespace {

constexpr uint8_t DefConstantCode = static_cast<uint8_t>(CodedDefMark);
// The value text of a DEF constant begins after the statement byte and the
// 6-byte coded name.
constexpr size_t DefValueOffset = 7;

// The values in which the runtime differs from the interpreter.
void CodeScProc() { SetSysVarLong(static_cast<int32_t>(SubclassWndProcAddress)); }
void CodeProgEnd() { SetSysVarInt(CodeEndPosition); }
// The current user message, else the last one taken; the queue stays as it is.
void CodeUMessage() { SetSysVarInt(UserMsgMessage != 0 ? UserMsgMessage : LastUserMessage); }
void CodeLastFocus() { SetSysVarLong(LastWaitFocus); }
// The thread's last error, left as it is.
void CodeWinError() { SetSysVarInt(static_cast<int32_t>(GetLastError())); }

using TSysvarTable = std::array<void (*)(), 256>;

constexpr TSysvarTable MakeSysvarTable() {
  TSysvarTable t{};
#define SYSVAR(name, code, handler) \
  if ((code) >= FirstSysvarCode && (code) <= LastSysvarCode) t[code] = handler;
#include "core/codes/sysvars.def"
  t[113] = CodeScProc;
  t[211] = CodeProgEnd;
  t[216] = CodeUMessage;
  t[242] = CodeLastFocus;
  t[251] = CodeWinError;
  return t;
}
constexpr TSysvarTable SysvarHandlers = MakeSysvarTable();

// The constant of the DEF line whose index follows the code byte.
void ReadDefConstant(const std::string& operand) {
  TRPar& r = EvalResult;
  const int32_t line = static_cast<int32_t>(DecodeTarget(operand, 2));
  const std::string& definition = FetchProgramLine(line);
  r.Text = definition.size() > DefValueOffset ? definition.substr(DefValueOffset) : std::string();
  if (operand[0] == '$') {
    r.ValueType = VT_STRING;
    if (r.Text.size() >= 2 && r.Text.front() == '"' && r.Text.back() == '"')
      r.Text = r.Text.substr(1, r.Text.size() - 2);
    if (Settings.Escape > 0) r.Text = ExpandEscapes(r.Text);
  }
  ReadInt32Text(r.Text, r.IntValue);
  ReadFloatText(r.Text, r.FloatValue);
}

// A name left as text: a number constant. False when it is none.
bool ReadNumberConstant() {
  TRPar& r = EvalResult;
  int64_t value = 0;
  switch (r.Text[0]) {
    case '$':
      if (!ReadInt64Text(r.Text, value)) return false;
      break;
    case '&':
    case '%': {
      int error = 0;
      value = StrToIntBase(std::string_view(r.Text).substr(1), r.Text[0] == '&' ? 8 : 2, error);
      if (error != 0) return false;
      break;
    }
    default:
      return false;
  }
  r.Int64Value = value;
  r.ValueType = VT_INT64;
  IntToText(value, r.Text);
  return true;
}

}  // namespace

void GetCodeSystemVar() {
  TRPar& r = EvalResult;
  r.IntValue = 0;
  r.Int64Value = 0;
  r.SingleValue = 0;
  r.FloatValue = 0;
  const std::string operand = r.Text;
  const uint8_t code = operand.size() >= 2 ? static_cast<uint8_t>(operand[1]) : 0;
  bool handled = false;
  if (code >= FirstSysvarCode && code <= LastSysvarCode && SysvarHandlers[code]) {
    SysvarHandlers[code]();
    handled = true;
  } else if (code == DefConstantCode && operand.size() >= 6) {
    ReadDefConstant(operand);
    handled = true;
  } else if (!operand.empty()) {
    handled = ReadNumberConstant();
  }
  CompleteSysVarNumbers();
  if (!handled) RaiseError(Err::UnknownSystemVar, "");
}
