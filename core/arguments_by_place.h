// Built-in calls whose handlers read their prepared arguments by place: the
// handlers that reach their arguments only through the argument readers
// (core/function_args.h) and EvalParam, never through StatementArgs itself.
// Their calls need not copy the argument text into StatementArgs nor keep
// it in step argument by argument; the readers take the next argument of
// the prepared list instead.
#pragma once
#include "core/function_dispatch.h"

struct TPreparedOperand;

// Whether handler reads its arguments only through the readers.
bool ReadsArgumentsByPlace(TFunctionHandler handler);

// Whether the prepared call of handler reads its arguments by place: every
// argument prepared, from the very text the call hands its handler. Found
// on the call's first run and kept in it.
bool CallReadsByPlace(const TPreparedOperand& call, TFunctionHandler handler);
