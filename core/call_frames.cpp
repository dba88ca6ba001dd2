// The call-frame table and the variable side of pushing and undoing a frame.
#include "core/call_frames.h"

#include "core/variables.h"

std::vector<TProc> CallStack(1);
int32_t CallDepth = 0;
uint32_t LastFrameShape = EmptyFrameShape;
int32_t IfDepth = 0;
int32_t SelectDepth = 0;
int32_t LoopDepth = 0;

void GrowCallStack() { CallStack.resize(size_t(CallDepth) + 1); }

void UndoCallFrameVariables() {
  if (CallDepth < 1) return;
  const TProc& frame = CallStack[size_t(CallDepth)];
  CutTablesBack(frame.VarMark, frame.ArrayMark);
  // Entries are only added above the marks while the frame runs, and only
  // entries above them renamed: the tables are back to the shape they had
  // at the frame's entry.
  VarTableShape = frame.Shape;
  --CallDepth;
}
