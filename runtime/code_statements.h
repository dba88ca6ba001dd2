// The statements that the executor of compiled code runs itself: jumps,
// returns and the end, and the block statements that move by their line
// targets. Each works on the running activation.
#pragma once
#include <cstdint>
#include <string>

struct TInterpretState;
struct TPreparedExpression;

// The line target that follows the statement code: the first four bytes of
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

// The same statements of a prepared line: the line target is already
// decoded and the condition prepared (see core/prepared_expression.h), its names found.
// IF with wanted false is IFNOT, WHILE with wanted false WHILENOT.
void CodeIfPrepared(TInterpretState& state, bool wanted, int32_t target,
                    const TPreparedExpression& condition);
void CodeElseIfPrepared(TInterpretState& state, int32_t target, const TPreparedExpression* condition);
void CodeWhilePrepared(TInterpretState& state, bool wanted, int32_t target,
                       const TPreparedExpression& condition);
// RETURN of a prepared line whose value is prepared (StatementPrepared).
void CodeReturnPrepared(TInterpretState& state);
// FOR whose text after the target is rest (null: still in StatementArgs).
void CodeForPrepared(TInterpretState& state, int32_t target, const std::string* rest);
