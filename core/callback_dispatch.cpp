// The callback dispatcher: a native caller's arguments go into a fresh
// parameter block as 64-bit integers and the bound procedure runs in a
// nested activation of kind 1, like a user function called from an
// expression; its RETURN value is the callback's result.
#include "core/callback_dispatch.h"

#include "core/callback_entries.h"
#include "core/callback_slots.h"
#include "core/procedures.h"
#include "core/values.h"

int64_t RunCallbackProc(int set, int argc, const int64_t* args) {
  if (set < 1 || set > CallbackSets || argc < 0 || argc > MaxCallbackArgs) return 0;
  const int32_t head = CallbackSlots[set][argc].HeadLine;
  if (head <= 0) return 0;
  // Only the integer slots are filled: text, float and type stay empty, so
  // the procedure reads the arguments as integers.
  TParStack block;
  for (int i = 0; i < argc; ++i) block.Slots[i + 1].Int64 = args[i];
  EvalResult.Clear();
  CallInterpretedProc(block, argc, head);
  return NormalizeResult(EvalResult).Int64Value;
}
