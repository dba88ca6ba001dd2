// Helpers of the loop statements: opening a level of the loop stack, the
// scans for a loop's end, and the jump back to the innermost loop's head.
#pragma once
#include <cstdint>

#include "core/values.h"
#include "core/variables.h"
#include "exec/block_scan.h"
#include "exec/control_state.h"

// Raises LoopDepth by one and sizes both loop arrays to LoopDepth + 1
// (entries above are dropped, a new entry is empty and not active).
void RaiseLoopDepth();
// Sizes both loop arrays to LoopDepth + 1 again (after code that may have
// run other loops); mostly they have that size already.
void ResizeLoopArrays();
inline void SizeLoopArrays() {
  const size_t n = size_t(LoopDepth) + 1;
  if (LoopStack.size() != n || LoopStartLines.size() != n) ResizeLoopArrays();
}

// The head of WHILE, WHILENOT or REPEAT: raises the depth, records the head
// line and takes the counter of the enclosing loop.
void OpenPlainLoop();

// The head of WHILELOOP, FOR or FOREACH: raises the depth and tells whether
// the entry there continues a running loop, which it does only when its loop
// end has just sent execution back to this head.
bool EnterCountingHead();

// The end scans: after the loop's end line (WEND or ENDWHILE; ENDFOR) at its
// level. True when found.
bool ScanToWhileEnd();
bool ScanToForEnd();

// The from, to and step of WHILELOOP and FOR, by the number of commas at
// the top level of the argument text (source or compiled): none "to", one
// "from, to", two "from, to, step".
void ReadCountingArgs(const TParStack& params, int32_t& from, int32_t& to, int32_t& step);

// Whether another pass of a counting loop runs with this counter.
inline bool CountingPassRuns(int32_t counter, int32_t end, int32_t step) {
  return (step > 0 && counter <= end) || step == 0 || (step < 0 && counter >= end);
}

// Counter arithmetic wraps like the 32-bit registers it runs in.
inline int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t WrapSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

// Shared by the loop heads of both executors.
// Whether a variable type may count a FOR loop ("%", "&", QUADINT), and
// whether it is a string.
bool IsLoopIntegerType(char t);
bool IsStringType(char t);
// The simple variable named at the front of StatementArgs (taken off with
// its comma); 0 after an error (215, or wrongTypeError when typeFits says no).
int32_t TakeLoopVariable(bool (*typeFits)(char), int wrongTypeError);
// Writes a FOR counter into its loop variable in the variable's own type
// (nothing when the variable is gone).
inline void WriteLoopVariable(int32_t varIndex, int32_t value) {
  if (varIndex < 1 || varIndex > VarCount) return;
  const TVar& var = VarTable[size_t(varIndex)];
  if (!var.Cell) return;
  if (var.TypeChar == TypeChar::Quad) var.Cell->Quad = value;
  else var.Cell->Int = value;
}

// The two steps of a loop end that runs from its line's form (the shape
// LoopEnd, which the line engine makes only where the prepared forms are
// kept and the shortcuts taken, and runs with RunLoopEnd); a loop
// end run any other way runs the head as a statement.
// Called once the loop end's handler has sent execution back to the head of
// its loop (CurrentLine stands before the head). When the head is a counting
// FOR whose next pass runs, and nothing could come between the loop end and
// the head (trace output, the about box, the error procedure), the head's
// pass is made at once, as the head would make it on resuming: the counter
// steps, the loop variable is written and CurrentLine stands on the head, so
// that the loop's first line runs next. False, having changed nothing, when
// the head must run as a statement of its own.
bool RunCountingHeadAtOnce();
// ENDFOR's short way, tried before its handler: when the innermost loop is
// one the running procedure opened and a pass of it would be made at once
// anyway (the handler's JumpBackToHead, then RunCountingHeadAtOnce), the
// state both leave is made here without the steps between: the counter
// steps, the loop variable is written and CurrentLine stands on the head.
// False, having changed nothing, otherwise.
bool PassCountingLoopOn();
// Starts a FOREACH walk from StatementArgs (hash array with optional key
// filter, key and value variables): raises LoopDepth and fills the entry;
// false after an error, with nothing pushed.
bool StartForEach(const TParStack& params);
// One step of a FOREACH walk: the next entry that fits the filter into the
// key and value variables, and the counter past it.
void StepForEach(loopinfo& e);
// The heads of WHILELOOP and FOR up to their end test, in both executors: a
// new loop is started (its values read, a step of 0 is error 264) unless
// the entry continues a running one, then the counter steps and FOR writes
// its loop variable. True when the loop is over: the entry at LoopDepth is
// then marked ended and the caller moves on past the loop's end and lowers
// LoopDepth. False when a pass runs (with a step of 0 every time, until the
// loop is left by BREAK, a jump or a return), or after an error with
// nothing pushed.
bool WhileLoopPassEnds(const TParStack& params);
bool ForPassEnds(const TParStack& params);
// The head of FOREACH up to its end test: a new walk is started unless the
// entry continues a running one, then the next step is taken. True when the
// walk is over: the entry at LoopDepth is then marked ended and the caller
// moves on past the loop's end and lowers LoopDepth. False when a pass runs,
// or after an error with nothing pushed.
bool ForEachPassEnds(const TParStack& params);
