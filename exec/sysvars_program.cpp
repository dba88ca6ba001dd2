// System variables of the running program: errors, parameters, version,
// loops and array assignment, INPUT, and the fixed answers about the system.
#include "builtins/io_result.h"
#include "core/procedures.h"
#include "core/settings.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/system_vars.h"
#include "core/value_text.h"
#include "core/values.h"
#include "core/whole_array_assignment.h"
#include "exec/control_state.h"
#include "exec/input_line.h"

void SvErrFile() { SetSysVarText(ErrorFile); }
void SvErrStr() { SetSysVarText(ErrorText); }
void SvErrLine() { SetSysVarInt(ErrorLine); }
void SvErrorLevel() { SetSysVarInt(Settings.ErrorLevel); }

// Reading the pending error number consumes it.
void SvErrNumber() {
  SetSysVarInt(ErrorNumber);
  ErrorNumber = 0;
}

void SvError() {
  SetSysVarInt(LastReportKind);
  LastReportKind = 0;
}

void SvIoResult() { SetSysVarInt(ReadAndClearIoResult()); }

void SvPCount() { SetSysVarInt(ParamCount); }
// The parameters the program was started with: the start procedure's
// argument count, which is the current call's count.
void SvParCount() { SetSysVarInt(ParamCount); }

void SvTolmVer() { SetSysVarText("0.9-32"); }
void SvProgEnd() { SetSysVarInt(-1); }
void SvDos32() { SetSysVarInt(0); }
void SvDos16() { SetSysVarInt(0); }
void SvWin16() { SetSysVarInt(0); }
void SvOs2() { SetSysVarInt(0); }
void SvLinux() { SetSysVarInt(0); }
void SvWin32() { SetSysVarInt(1); }
void SvLfn() { SetSysVarInt(1); }

void SvLoop() {
  const size_t depth = LoopDepth > 0 ? size_t(LoopDepth) : 0;
  SetSysVarLong(depth < LoopStack.size() ? LoopStack[depth].Counter : 0);
}

// The element index is only defined during a whole-array assignment; outside
// one the value is returned after the error.
void SvIndex() {
  const int32_t index = ArrayAssignIndex;
  if (index < 0) RaiseError(Err::IndexOutsideArrayAssign, "");
  SetSysVarLong(index);
}

void SvInputInt() { SetSysVarInt(LastInputInt); }
// A reader that takes a long text as it stands reads the line shared, as it
// reads a variable's text; any other gets a copy.
void SvInputText() {
  if (ShareVariableText(LastInputLine)) EvalResult.ValueType = VT_STRING;
  else SetSysVarText(LastInputLine.Get());
}
void SvInputFloat() { SetSysVarFloat(LastInputFloat); }
void SvInputLong() { SetSysVarLong(LastInputLong); }
