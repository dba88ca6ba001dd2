// The block and loop state of the executor: the open IF and SELECT blocks,
// the loop stack, and the nesting counter of the forward scans. Call frames
// save IfDepth, SelectDepth and LoopDepth and restore them when undone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/call_frames.h"  // IfDepth, SelectDepth, LoopDepth

// Open IF or IFNOT blocks; IfBranchTaken[IfDepth] tells whether a branch of
// the innermost block was entered. Entries above the depth are stale.
extern std::vector<uint8_t> IfBranchTaken;

// Open SELECT blocks and, per block at index SelectDepth, whether a CASEOF or
// OTHERWISE was entered and the value selected on in its forms.
extern std::vector<uint8_t> CaseMatched;
extern std::vector<int32_t> SelectType;
extern std::vector<int64_t> SelectInt;
extern std::vector<std::string> SelectText;
extern std::vector<double> SelectFloat;

// One entry of the loop stack.
struct loopinfo {
  int32_t Counter = 0;     // counting loops: the value; FOREACH: next entry; others: the enclosing counter
  int32_t End = 0;         // counting loops: end value; FOREACH: number of entries at the start
  int32_t Step = 0;
  int32_t HashArray = 0;   // FOREACH: ArrayTable index
  int32_t KeyVar = 0;      // FOREACH: VarTable index of the key variable
  int32_t ValueVar = 0;    // FOREACH: VarTable index of the value variable
  int32_t LoopVar = 0;     // FOR: VarTable index of the loop variable
  bool Active = false;     // a WHILELOOP, FOR or FOREACH is running on this entry
  std::string KeyFilter;   // FOREACH: hash-key prefix; empty for all
  // The head line a loop end has just sent execution back to; a counting
  // head continues its loop only when it is the line named here. A loop left
  // by RETURN, ENDPROC or GOTO never gets this mark, so the next head at its
  // depth starts a new loop.
  int32_t ResumeLine = 0;
};

// Entries 1..LoopDepth are the open loops, innermost last; entry 0 is the
// base. LoopStartLines holds the head line of each.
extern std::vector<loopinfo> LoopStack;
extern std::vector<int32_t> LoopStartLines;

// Nesting of the forward scans for partner statements.
extern int32_t BlockScanDepth;

// Empties all of the above (start of a program run and tests).
void ResetControlState();
