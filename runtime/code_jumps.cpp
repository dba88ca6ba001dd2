// The statements of compiled code that leave the flow of lines: the call of
// a user procedure, RETURN and ENDPROC, GOTO and GOSUB with their label
// search, and END.
#include <windows.h>

#include <memory>
#include <new>

#include "core/activation.h"
#include "core/area_instances.h"
#include "core/array_copy.h"
#include "core/arrays.h"
#include "core/call_frames.h"
#include "core/compiled_code_file.h"
#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/procedures.h"
#include "core/process_state.h"
#include "core/program_lines.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "exec/control_state.h"
#include "exec/interpret.h"
#include "runtime/code_executor.h"
#include "runtime/code_program.h"
#include "runtime/code_statements.h"

namespace {

constexpr uint8_t LabelLineCode = 254;

// Ends the process at once with the exit code; the numbered files are
// flushed and closed first so nothing written is lost, the rest of the
// normal end is left out.
[[noreturn]] void EndProcessNow(int32_t exitCode) {
  ProgramExitCode = exitCode;
  FreeListAndFileSlots();
  ExitProcess(static_cast<UINT>(exitCode));
}

bool HasArgumentText() { return StatementArgs.compare(" ") > 0; }

// The label named by the statement's argument, upper-cased, with a colon.
std::string ReadLabel(const TParStack& params) {
  EvalParam(params, TermRest, EvalMode::String);
  return UpperCaseAscii(EvalResult.Text) + ":";
}

// Moves CurrentLine to the label line, so the line after it runs next. Only
// label lines are searched: the text of any other line may begin with the
// same characters. A missing label is error 113.
bool JumpToLabel(const std::string& label) {
  for (int32_t i = 1; i <= LineCount; ++i) {
    const std::string line = FetchProgramLine(i);
    if (line.empty() || static_cast<uint8_t>(line[0]) != LabelLineCode) continue;
    if (UpperCaseAscii(line.substr(1, label.size())) == label) {
      CurrentLine = i;
      return true;
    }
  }
  RaiseError(Err::LabelNotFound, label);
  return false;
}

// Copies an evaluated value into slot i, as calls hand arguments over.
void StoreSlot(TParStack& slots, int i, const TRPar& v) {
  slots.Texts[i] = v.Text;
  slots.WideTexts[i] = v.WideText;
  slots.Int64s[i] = v.Int64Value;
  slots.Floats[i] = v.FloatValue;
  slots.ValueTypes[i] = v.ValueType;
  slots.AreaKinds[i] = v.AreaKind;
  if (v.AreaKind == 'b' || v.AreaKind == 'o' || v.AreaKind == 's') {
    slots.AreaSizes[i] = v.AreaSize;
    slots.AreaStructs[i] = v.AreaStruct;
  }
}

// Whether RETURN may hand over the array itself: only an array of the frame
// being undone that owns its elements; a global's, a caller's or a
// parameter's elements would be lost to their owner.
bool FrameOwnsArray(int32_t index) {
  if (index <= FrameArrayMark()) return false;
  return index > ArrayCount || !ArrayTable[size_t(index)].IsBorrowed;
}

// RETURN's value into slot 0, handed back as the interpreter does: a whole
// array of the frame loses its name and is marked borrowed so the frame's
// clean-up keeps its elements, another frame's array and any memory area
// that has another owner go back as copies.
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

// Undoes the current frame as RETURN and ENDPROC do. Loops left open inside
// the procedure are marked ended, so their heads start afresh next time; a
// frame of kind 1 ends the activation, one of kind 2 the error handler.
void UndoFrame(TInterpretState& state) {
  const int32_t kind = UndoProcFrame(true);
  for (size_t i = size_t(LoopDepth) + 1; i < LoopStack.size(); ++i) LoopStack[i].Active = false;
  if (kind == 1) state.LeaveActivation = true;
  if (kind == 2) {
    ErrorNumber = 0;
    ErrorProcRunning = false;
  }
}

}  // namespace

int32_t TakeLineTarget(bool remove) {
  if (StatementArgs.size() < 4) StopDamagedProgram();
  const uint32_t target = DecodeTarget(StatementArgs, 0);
  if (!IsProgramLine(target)) StopDamagedProgram();
  if (remove) StatementArgs.erase(0, 4);
  return static_cast<int32_t>(target);
}

void CallCodeProc(TInterpretState& state) {
  StatementHandled = true;
  const int32_t head = TakeLineTarget(true);
  PushProcFrame(0);
  CurrentLine = head;
  // All arguments are evaluated before the first slot is written, so an
  // argument that reads the parameters sees the caller's values.
  TParStack slots;
  LastItemFlag = StatementArgs.empty() ? 1 : 0;
  int count = 0;
  while (count < ParamSlots - 1 && LastItemFlag == 0) {
    EvalParam(state.Params, TermListItem, EvalMode::Any);
    if (EvalResult.ValueType == VT_MEMBERAREA) RaiseError(Err::BadFunctionValue, "");
    StoreSlot(slots, ++count, EvalResult);
  }
  ParamCount = count;
  TParStack& p = state.Params;
  for (int i = 1; i <= count; ++i) {
    p.Texts[i].swap(slots.Texts[i]);
    p.WideTexts[i].swap(slots.WideTexts[i]);
    p.Int64s[i] = slots.Int64s[i];
    p.Floats[i] = slots.Floats[i];
    p.ValueTypes[i] = slots.ValueTypes[i];
    p.AreaKinds[i] = slots.AreaKinds[i];
    p.AreaSizes[i] = slots.AreaSizes[i];
    p.AreaStructs[i] = slots.AreaStructs[i];
  }
}

void CodeReturn(TInterpretState& state) {
  StatementHandled = true;
  const bool hasValue = HasArgumentText();
  if (hasValue) StoreReturnValue(state);
  if (CallDepth == 0) {
    // A program started at a procedure ends with its RETURN value.
    if (!StartProcName.empty()) EndProcessNow(hasValue ? EvalResult.IntValue : 0);
    RaiseError(Err::GosubProcMissing, "");
    return;
  }
  // The storage of an array handed back outlives the frame's variables.
  std::shared_ptr<TArrStorage> handedBack;
  const int32_t arrayIndex = EvalResult.IntValue;
  const bool returnsArray = hasValue && EvalResult.ValueType == VT_WHOLEARRAY && arrayIndex > 0 &&
                            size_t(arrayIndex) < ArrayTable.size();
  if (returnsArray) handedBack = ArrayTable[size_t(arrayIndex)].Storage;
  UndoFrame(state);
  if (returnsArray) ArrayTable[size_t(arrayIndex)].Storage = handedBack;
}

void CodeEndProc(TInterpretState& state) {
  StatementHandled = true;
  if (CallDepth == 0) {
    if (!StartProcName.empty()) EndProcessNow(0);
    RaiseError(Err::ProcMissing, "");
    return;
  }
  if (CallStack[size_t(CallDepth)].LoopDepth < LoopDepth) RaiseError(Err::EndwhileMissing, "");
  UndoFrame(state);
}

void CodeGoto(TInterpretState& state) {
  StatementHandled = true;
  JumpToLabel(ReadLabel(state.Params));
}

void CodeGosub(TInterpretState& state) {
  StatementHandled = true;
  const std::string label = ReadLabel(state.Params);
  PushProcFrame(0);
  if (!JumpToLabel(label)) --CallDepth;
}

void CodeEnd(TInterpretState& state) {
  StatementHandled = true;
  ProgramStopped = true;
  int32_t exitCode = 0;
  if (HasArgumentText()) {
    EvalParam(state.Params, TermRest, EvalMode::Any);
    exitCode = EvalResult.IntValue;
  }
  EndProcessNow(exitCode);
}
