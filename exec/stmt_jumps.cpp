// The statements that move execution elsewhere or end it: GOTO and GOSUB
// with their labels, RETURN and ENDPROC, which undo a call frame, procedure
// heads met in the flow, END and PROGEND.
#include <windows.h>

#include <memory>
#include <new>

#include "core/activation.h"
#include "core/array_copy.h"
#include "core/area_instances.h"
#include "core/arrays.h"
#include "core/call_frames.h"
#include "core/codes/handlers.h"
#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/procedures.h"
#include "core/process_state.h"
#include "core/program_lines.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "exec/block_scan.h"
#include "exec/control_state.h"
#include "exec/interpret.h"
#include "exec/startup.h"

namespace {

// Ends the process at once with the exit code; numbered files are flushed
// and closed first, the rest of the normal end is left out.
[[noreturn]] void EndProcessNow(int32_t exitCode) {
  ProgramExitCode = exitCode;
  FreeListAndFileSlots();
  ExitProcess(static_cast<UINT>(exitCode));
}

// The label named by the statement's argument: its text, upper-cased, with
// a colon.
std::string ReadLabel(const TParStack& params) {
  EvalParam(params, TermRest, EvalMode::String);
  return UpperCaseAscii(EvalResult.Text) + ":";
}

bool LineBeginsWithLabel(const std::string& line, const std::string& label) {
  if (line.size() < label.size()) return false;
  for (size_t i = 0; i < label.size(); ++i) {
    char c = line[i];
    if (c >= 'a' && c <= 'z') c = char(c - 32);
    if (c != label[i]) return false;
  }
  return true;
}

// Moves CurrentLine to the first line that begins with the label, so the
// statement after it runs next. A missing label is error 113 reported at the
// jumping statement, which then stops there.
bool JumpToLabel(const std::string& label) {
  const int32_t jumpLine = CurrentLine;
  for (int32_t line = 1; line <= LineCount; ++line) {
    if (LineBeginsWithLabel(ProgramLines[size_t(line)], label)) {
      CurrentLine = line;
      return true;
    }
  }
  CurrentLine = jumpLine;
  RaiseError(Err::LabelNotFound, label);
  return false;
}

// What the undone frame's kind asks for: a nested activation ends, the
// error handler consumes the pending error.
void FinishFrameUndo(TInterpretState& state, int32_t kind) {
  if (kind == 1) state.LeaveActivation = true;
  if (kind == 2) {
    ErrorNumber = 0;
    ErrorProcRunning = false;
  }
}

// Whether RETURN may hand over the array itself: only an array of the frame
// being undone that owns its elements. A global's, a caller's or a
// parameter's elements would be lost to their owner.
bool FrameOwnsArray(int32_t index) {
  if (index <= FrameArrayMark()) return false;
  return index > ArrayCount || !ArrayTable[size_t(index)].IsBorrowed;
}

// RETURN's value goes into slot 0; an array handed back loses its name and
// keeps its elements for the receiver. Another frame's array is handed back
// as a copy.
void StoreReturnValue(TInterpretState& state) {
  EvalParam(state.Params, TermRest, EvalMode::Any);
  TRPar& r = EvalResult;
  if (r.ValueType == VT_MEMBERAREA) RaiseError(Err::BadFunctionValue, "");
  if (r.ValueType == VT_WHOLEARRAY && CallDepth > 0 && r.IntValue > 0 &&
      size_t(r.IntValue) < ArrayTable.size() && !FrameOwnsArray(r.IntValue)) {
    try {
      r.IntValue = AppendArrayCopy(r.IntValue);
      r.Int64Value = r.IntValue;
    } catch (const std::bad_alloc&) {
      RaiseError(Err::ArrayMemoryExhausted, "");
      r.ValueType = VT_NONE;
    }
  }
  TParStack& p = state.Params;
  p.Texts[0] = r.Text;
  p.Int64s[0] = r.Int64Value;
  p.Floats[0] = r.FloatValue;
  p.AreaKinds[0] = r.AreaKind;
  p.AreaSizes[0] = r.AreaSize;
  p.AreaStructs[0] = r.AreaStruct;
  r.IsReturned = true;
  HandBackArea(p, r);
  if (r.ValueType == VT_WHOLEARRAY && CallDepth > 0 && r.IntValue > 0 &&
      size_t(r.IntValue) < ArrayTable.size()) {
    TVarArr& array = ArrayTable[size_t(r.IntValue)];
    array.Name = "*";
    array.IsBorrowed = true;
  }
}

}  // namespace

void StmtGoto(TInterpretState& state) {
  StatementHandled = true;
  JumpToLabel(ReadLabel(state.Params));
}

void StmtGosub(TInterpretState& state) {
  StatementHandled = true;
  const std::string label = ReadLabel(state.Params);
  PushProcFrame(0);
  if (!JumpToLabel(label)) --CallDepth;
}

void StmtReturn(TInterpretState& state) {
  StatementHandled = true;
  const bool hasValue = !StatementArgs.empty();
  if (hasValue) StoreReturnValue(state);
  if (CallDepth == 0) {
    // A program started at a procedure ends with its RETURN value.
    if (!StartProcText.empty()) EndProcessNow(hasValue ? EvalResult.IntValue : 0);
    RaiseError(Err::GosubProcMissing, "");
    return;
  }
  // The storage of an array handed back outlives the frame's variables.
  std::shared_ptr<TArrStorage> handedBack;
  const int32_t arrayIndex = EvalResult.IntValue;
  const bool returnsArray = hasValue && EvalResult.ValueType == VT_WHOLEARRAY && arrayIndex > 0 &&
                            size_t(arrayIndex) < ArrayTable.size();
  if (returnsArray) handedBack = ArrayTable[size_t(arrayIndex)].Storage;
  const int32_t kind = UndoProcFrame(true);
  if (returnsArray) ArrayTable[size_t(arrayIndex)].Storage = handedBack;
  FinishFrameUndo(state, kind);
}

void StmtEndProc(TInterpretState& state) {
  StatementHandled = true;
  if (CallDepth == 0) {
    if (!StartProcText.empty()) EndProcessNow(0);
    RaiseError(Err::ProcMissing, "");
    return;
  }
  if (CallStack[size_t(CallDepth)].LoopDepth < LoopDepth) RaiseError(Err::EndwhileMissing, "");
  FinishFrameUndo(state, UndoProcFrame(true));
}

// Running into a procedure head passes over the whole procedure, nested
// procedures included, to the statement after its ENDPROC.
void StmtProcHead(TInterpretState&) {
  StatementHandled = true;
  static const TScanWord words[] = {
      {"PROC ", ScanRole::Open},     {"SUBPROC ", ScanRole::Open}, {"SUBCLASSPROC", ScanRole::Open},
      {"ERRORPROC", ScanRole::Open}, {"ENDPROC", ScanRole::Close},
  };
  if (ForwardScan(words, Err::EndprocMissing)) ++CurrentLine;
}

void StmtEnd(TInterpretState& state) {
  StatementHandled = true;
  ProgramStopped = true;
  int32_t exitCode = 0;
  if (!StatementArgs.empty()) {
    EvalParam(state.Params, TermRest, EvalMode::Any);
    exitCode = EvalResult.IntValue;
  }
  EndProcessNow(exitCode);
}

void StmtProgEnd(TInterpretState&) {
  StatementHandled = true;
  ProgramStopped = true;
}
