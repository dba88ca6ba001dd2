// Reading kernel-handle arguments.
#include "builtins/handle_args.h"

#include "core/function_args.h"

// Evaluates the argument with ReadInt64Arg, then narrows it through HandleFromValue.
HANDLE ReadHandleArg(TFunctionCall& call, char terminator) {
  return HandleFromValue(ReadInt64Arg(call, terminator));
}
