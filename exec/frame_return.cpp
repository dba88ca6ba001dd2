// GOTO and GOSUB with their label argument, RETURN and ENDPROC with RETURN's
// value and frame undo, and the immediate end of the process, as both
// executors run them.
#include "exec/frame_return.h"

#include <windows.h>

#include <memory>
#include <new>

#include "core/activation.h"
#include "core/area_instances.h"
#include "core/array_copy.h"
#include "core/arrays.h"
#include "core/call_frames.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/entry_points.h"
#include "core/function_args.h"
#include "core/message_table.h"
#include "core/procedures.h"
#include "core/process_state.h"
#include "core/short_text_copy.h"
#include "core/value_text.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "exec/program_end.h"

namespace {

// Whether RETURN may hand over the array itself: only an array of the frame
// being undone that owns its elements; a global's, a caller's or a
// parameter's elements would be lost to their owner.
bool FrameOwnsArray(int32_t index) {
  if (index <= FrameArrayMark()) return false;
  return index > ArrayCount || !ArrayTable[size_t(index)].IsBorrowed;
}

// The text of a string variable of the frame being undone that holds
// share's characters: it dies with the frame. Null when there is none.
TVarText* FrameLocalTextHolding(const TTextShare& share) {
  for (int32_t k = VarCount; k > FrameVarMark(); --k) {
    const TVar& var = VarTable[size_t(k)];
    if (var.TypeChar == TypeChar::String && var.Cell && var.Cell->Str.Holds(share))
      return &var.Cell->Str;
  }
  return nullptr;
}

// RETURN's value when it is a long string variable's text as it stands,
// held shared by EvalResult (see core/value_text.h): slot 0 shares the
// characters when the activation goes on (a statement-level call, whose
// caller reads them with $(0)); the value takes the characters over, not a
// copy, when the activation ends with this RETURN and the variable dies
// with the frame. The value is made whole in every case. True when slot
// 0's text is stored.
bool TakeReturnedText(TParStack& p, bool endsActivation) {
  TRPar& r = EvalResult;
  if (!r.Head) return false;
  bool slotShares = false;
  if (r.Text.empty()) {
    if (!endsActivation) {
      p.Slots[0].Text.ShareFrom(r.Head);
      slotShares = true;
    } else if (TVarText* local = FrameLocalTextHolding(r.Head)) {
      // The parameter block ends too: its slots let go of the characters,
      // so that a text passed in and returned is often the value's alone.
      for (int i = 1; i < ParamSlots; ++i)
        if (p.Slots[i].Text.IsShared()) p.Slots[i].Text.Clear();
      local->Clear();
    }
  }
  MakeWhole(r);  // takes the characters over when the value alone holds them
  return slotShares;
}

// RETURN's value evaluated with a shared read open (see TakeReturnedText);
// true when slot 0's text is stored.
[[gnu::noinline]] bool EvalSharedReturnValue(TParStack& p, bool endsActivation) {
  TSharedReadScope shared;
  EvalStatementValue(p);
  return TakeReturnedText(p, endsActivation);
}

}  // namespace

void EndProcessNow(int32_t exitCode) {
  ProgramExitCode = exitCode;
  FreeListAndFileSlots();
  ExitProcess(static_cast<UINT>(exitCode));
}

std::string ReadJumpLabel(const TParStack& params) {
  EvalParam(params, TermRest, EvalMode::String);
  return UpperCaseAscii(EvalResult.Text) + ":";
}

void StoreReturnValue(TInterpretState& state) {
  TParStack& p = state.Params;
  // The activation of a kind-1 frame ends with this RETURN and its block
  // with it: nothing reads slot 0's text afterwards, the caller takes the
  // value from EvalResult.
  const bool endsActivation = CallDepth > 0 && CallStack[size_t(CallDepth)].Kind == 1;
  // A value that may be a long variable's text is read with a shared read
  // open; any other without one, and without its room on the stack, which
  // a recursion by RETURN F(...) holds at every level.
  const bool sharing = CallDepth > 0 && MayBeSharedText(StatementPrepared);
  bool slotTextStored = false;
  if (sharing) slotTextStored = EvalSharedReturnValue(p, endsActivation);
  else EvalStatementValue(p);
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
  p.NoteSlotUsed(0);
  if (!endsActivation) {
    WritePendingResultTexts();
    if (!slotTextStored) p.Slots[0].Text.Assign(r.Text);
  }
  p.Slots[0].Int64 = r.Int64Value;
  p.Slots[0].Float = r.FloatValue;
  p.Slots[0].AreaKind = r.AreaKind;
  p.Slots[0].AreaSize = r.AreaSize;
  p.Slots[0].AreaStruct = r.AreaStruct;
  r.IsReturned = true;
  if (r.AreaKind == 'b' || r.AreaKind == 's' || r.AreaKind == 'o') HandBackArea(p, r);
  if (r.ValueType == VT_WHOLEARRAY && CallDepth > 0 && r.IntValue > 0 &&
      size_t(r.IntValue) < ArrayTable.size()) {
    RenameArray(r.IntValue, "*");
    ArrayTable[size_t(r.IntValue)].IsBorrowed = true;
  }
}

int32_t UndoReturnFrame(bool hasValue) {
  std::shared_ptr<TArrStorage> handedBack;
  const int32_t arrayIndex = EvalResult.IntValue;
  const bool returnsArray = hasValue && EvalResult.ValueType == VT_WHOLEARRAY && arrayIndex > 0 &&
                            size_t(arrayIndex) < ArrayTable.size();
  if (returnsArray) handedBack = ArrayTable[size_t(arrayIndex)].Storage;
  const int32_t kind = UndoProcFrame(true);
  if (returnsArray) ArrayTable[size_t(arrayIndex)].Storage = handedBack;
  return kind;
}

void FinishFrameUndo(TInterpretState& state, int32_t kind) {
  if (kind == 1) state.LeaveActivation = true;
  if (kind == 2) {
    ErrorNumber = 0;
    ErrorProcRunning = false;
  }
}

void RunReturn(TInterpretState& state, bool hasValue, bool startedAtProc, TFrameFinish finish) {
  StatementHandled = true;
  if (hasValue) StoreReturnValue(state);
  if (CallDepth == 0) {
    // A program started at a procedure ends with its RETURN value.
    if (startedAtProc) EndProcessNow(hasValue ? EvalResult.IntValue : 0);
    RaiseError(Err::GosubProcMissing, "");
    return;
  }
  finish(state, UndoReturnFrame(hasValue));
}

void RunEndProc(TInterpretState& state, bool startedAtProc, TFrameFinish finish) {
  StatementHandled = true;
  if (CallDepth == 0) {
    if (startedAtProc) EndProcessNow(0);
    RaiseError(Err::ProcMissing, "");
    return;
  }
  if (CallStack[size_t(CallDepth)].LoopDepth < LoopDepth) RaiseError(Err::EndwhileMissing, "");
  finish(state, UndoProcFrame(true));
}

void RunGoto(TInterpretState& state, TLabelJump jump) {
  StatementHandled = true;
  jump(ReadJumpLabel(state.Params));
}

void RunGosub(TInterpretState& state, TLabelJump jump) {
  StatementHandled = true;
  const std::string label = ReadJumpLabel(state.Params);
  if (RefuseDeepCall()) return;
  PushProcFrame(0);
  if (!jump(label)) --CallDepth;
}
