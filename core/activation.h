// The two activations that handlers work on: a run of the statement executor
// (statement handlers) and a call of the function dispatcher (function
// handlers). Each holds its own copy of the parameter block, so arguments and
// the parameter functions see the parameters of the procedure the code stands in.
#pragma once
#include <cstddef>

#include "core/values.h"

struct TPreparedOperand;

// One run of the statement executor: procedure arguments in slots 1 to 15,
// the RETURN value in slot 0.
struct TInterpretState {
  // Set by RETURN or ENDPROC when they undo a kind-1 frame: the activation
  // that ran the procedure ends after this statement.
  bool LeaveActivation = false;
  // Set by a call from a prepared expression, which makes the texts of the
  // value itself: the activation leaves the texts of its last result
  // waiting instead of writing them when it ends.
  bool ValueTextsToCaller = false;
  // After the flags, which a call sets with the block's first slots.
  TParStack Params;
};

// One call of the function dispatcher: the caller's parameter block (no
// handler changes it, so it is read in place rather than copied on every
// call) and the flag that a handler, parameter function or fall-back took
// the call. A built-in function called from a prepared expression may
// read its arguments from their prepared forms (see core/function_args.h):
// the call's prepared form and the argument read next.
struct TFunctionCall {
  const TParStack& Params = NoParams();
  bool FunctionFound = false;
  const TPreparedOperand* Prepared = nullptr;
  size_t NextArgument = 0;
  // The prepared arguments are read by their place in the list, and
  // StatementArgs is not kept in step with them while the handler reads
  // them (see core/function_args.h).
  bool ByPlace = false;
  // A call that may run a method, prepared with its arguments.
  const TPreparedOperand* PreparedMethod = nullptr;
};
