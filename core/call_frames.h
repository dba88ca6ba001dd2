// Call frames: the table of frames with the current depth. A frame remembers
// the variable and array counts at its entry; every table entry added later
// belongs to it (is local) and dies when the frame is undone.
#pragma once
#include <cstdint>
#include <vector>

struct TProc {
  int32_t ReturnLine = 0;   // CurrentLine at the call
  int32_t Kind = 0;         // 0 call in the same activation, 1 nested activation, 2 error handler
  int32_t VarMark = 0;      // VarCount at entry
  int32_t ArrayMark = 0;    // ArrayCount at entry
  int32_t IfDepth = 0;      // saved IF, SELECT and loop depths
  int32_t SelectDepth = 0;
  int32_t LoopDepth = 0;
  uint32_t Shape = 0;       // VarTableShape at entry
  uint32_t LocalShape = 1;  // what the frame's own entries are (see FrameShape)
};

// Entry 0 is the main program: all zero, never undone. Entry CallDepth is the
// current frame; entries above it are stale.
extern std::vector<TProc> CallStack;
extern int32_t CallDepth;

// The depths of the executor's open IF and SELECT blocks and of its loop
// stack (the blocks and the stack themselves are the executor's). A frame
// saves them at its entry and gets them back when it is undone.
extern int32_t IfDepth;
extern int32_t SelectDepth;
extern int32_t LoopDepth;

// What a frame records at its push (core/error_context.h, core/variables.h,
// core/arrays.h).
extern int32_t CurrentLine;
extern int32_t VarCount;
extern int32_t ArrayCount;
extern uint32_t VarTableShape;

// Makes room in CallStack for a frame at CallDepth.
void GrowCallStack();

// Names what the current frame's own simple variables (the entries above its
// VarMark) are, whatever lies below: one value, in a frame at any depth,
// stands for the same names and types at the same places above the mark, as
// long as the frame holds as many entries as when the value was given. A new
// frame holds none; a declaration made again from the same value, at the
// same place of the program (a procedure's parameters, call after call),
// gives the same value again; any other change of the tables in the frame
// gives a value never used before. A name the frame declared is found there
// at any depth, as the newest of its name.
constexpr uint32_t EmptyFrameShape = 1;
// The last value a frame's shape was given.
extern uint32_t LastFrameShape;

// Pushes a frame of the given kind that records the current line, the
// variable and array marks and the IF, SELECT and loop depths.
inline TProc& PushCallFrame(int32_t kind) {
  ++CallDepth;
  // The table only grows: entries above CallDepth are left over from deeper
  // calls and are written afresh when a frame is pushed there.
  if (CallStack.size() <= size_t(CallDepth)) GrowCallStack();
  TProc& frame = CallStack[size_t(CallDepth)];
  frame.ReturnLine = CurrentLine;
  frame.Kind = kind;
  frame.VarMark = VarCount;
  frame.ArrayMark = ArrayCount;
  frame.IfDepth = IfDepth;
  frame.SelectDepth = SelectDepth;
  frame.LoopDepth = LoopDepth;
  frame.Shape = VarTableShape;
  frame.LocalShape = EmptyFrameShape;
  return frame;
}
// Undoes the current frame's variables: frees the entries above its marks,
// sets the counts back to the marks and drops the frame.
void UndoCallFrameVariables();

inline uint32_t& FrameShape() { return CallStack[size_t(CallDepth)].LocalShape; }
// Gives the current frame a shape value never used before.
inline void NoteFrameChanged() { FrameShape() = ++LastFrameShape; }

inline int32_t FrameVarMark() { return CallStack[size_t(CallDepth)].VarMark; }
inline int32_t FrameArrayMark() { return CallStack[size_t(CallDepth)].ArrayMark; }
