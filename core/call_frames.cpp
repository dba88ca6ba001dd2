// The call-frame table and the variable side of pushing and undoing a frame.
#include "core/call_frames.h"

#include "core/arrays.h"
#include "core/error_context.h"
#include "core/variables.h"

std::vector<TProc> CallStack(1);
int32_t CallDepth = 0;
int32_t IfDepth = 0;
int32_t SelectDepth = 0;
int32_t LoopDepth = 0;

TProc& PushCallFrame(int32_t kind) {
  ++CallDepth;
  // The table only grows: entries above CallDepth are left over from deeper
  // calls and are written afresh when a frame is pushed there.
  if (CallStack.size() <= size_t(CallDepth)) CallStack.resize(size_t(CallDepth) + 1);
  TProc& frame = CallStack[size_t(CallDepth)];
  frame = TProc{};
  frame.ReturnLine = CurrentLine;
  frame.VarMark = VarCount;
  frame.ArrayMark = ArrayCount;
  frame.Kind = kind;
  return frame;
}

void UndoCallFrameVariables() {
  if (CallDepth < 1) return;
  const TProc& frame = CallStack[size_t(CallDepth)];
  FreeVariables(frame.VarMark + 1, VarCount, frame.ArrayMark + 1, ArrayCount);
  VarCount = frame.VarMark;
  ArrayCount = frame.ArrayMark;
  --CallDepth;
}
