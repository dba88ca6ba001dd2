// The statements that the executor of compiled code runs itself: jumps,
// returns and the end, and the block statements that move by their line
// targets. Each works on the running activation.
#pragma once
#include <cstdint>

struct TInterpretState;

// The line target that follows the statement code: the one the statement's
// prepared line decoded (StatementLineTarget), else the first four bytes of
// StatementArgs, removed when `remove` is set.
int32_t TakeLineTarget(bool remove);

void CodeReturn(TInterpretState& state);
void CodeEndProc(TInterpretState& state);
void CodeGoto(TInterpretState& state);
void CodeGosub(TInterpretState& state);
void CodeEnd(TInterpretState& state);

void CodeIf(TInterpretState& state);
void CodeIfNot(TInterpretState& state);
void CodeElseIf(TInterpretState& state);
void CodeElse(TInterpretState& state);
void CodeEndIf(TInterpretState& state);
void CodeSelect(TInterpretState& state);
void CodeCaseOf(TInterpretState& state);
void CodeOtherwise(TInterpretState& state);
void CodeEndSelect(TInterpretState& state);
void CodeCase(TInterpretState& state);
void CodeCaseNot(TInterpretState& state);
void CodeWhile(TInterpretState& state);
void CodeWhileNot(TInterpretState& state);
void CodeWend(TInterpretState& state);
void CodeEndFor(TInterpretState& state);
void CodeContinue(TInterpretState& state);
void CodeBreak(TInterpretState& state);
void CodeWhileLoop(TInterpretState& state);
void CodeFor(TInterpretState& state);
void CodeForEach(TInterpretState& state);
