// The block and loop state of the executor.
#include "exec/control_state.h"

// These tables run in parallel, indexed by IfDepth, SelectDepth or LoopDepth, and start with one
// base entry for depth 0, so the first open block uses index 1.
std::vector<uint8_t> IfBranchTaken(1);

std::vector<uint8_t> CaseMatched(1);
std::vector<int32_t> SelectType(1);
std::vector<int64_t> SelectInt(1);
std::vector<std::string> SelectText(1);
std::vector<double> SelectFloat(1);

std::vector<loopinfo> LoopStack(1);
std::vector<int32_t> LoopStartLines(1);

int32_t BlockScanDepth = 0;

void ResetControlState() {
  IfDepth = 0;
  IfBranchTaken.assign(1, 0);
  SelectDepth = 0;
  CaseMatched.assign(1, 0);
  SelectType.assign(1, 0);
  SelectInt.assign(1, 0);
  SelectText.assign(1, std::string());
  SelectFloat.assign(1, 0.0);
  // A fresh base entry also clears Active and ResumeLine.
  LoopStack.assign(1, loopinfo{});
  LoopStartLines.assign(1, 0);
  LoopDepth = 0;
  BlockScanDepth = 0;
}
