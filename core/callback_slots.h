// The binding table of the callback entry points: for each set 1..5 and
// argument count 0..5 the program procedure that entry point runs, and the
// PROCADDR operation that binds and frees them.
#pragma once
#include <cstdint>
#include <string>

#include "core/callback_entries.h"

struct TCallbackSlot {
  // The bound procedure's name, upper-cased and trimmed (in compiled code
  // the text of its head line's index); empty when the slot is free.
  std::string Name;
  // Index in ProgramLines of the procedure's "PROC " head. Freeing keeps
  // it, so an address already handed out runs the old procedure until the
  // slot is bound again.
  int32_t HeadLine = 0;
};

// Indexed [set][argc]; row 0 is unused.
extern TCallbackSlot CallbackSlots[CallbackSets + 1][MaxCallbackArgs + 1];

// PROCADDR once its arguments are read: `name` is the literal text of the
// first argument (not evaluated), `count` the value of the second. A count
// of 0..5 binds the procedure and returns the entry point's address; -5..-1
// frees the binding of that count and returns `count`. The slot that already
// holds the name is used first, then the first free set, so a name is never
// bound twice and a free clears only the name's own slot. Errors (returning
// `count`, nothing bound): 212 for an empty name, 268 for a procedure that
// does not exist, 200 for a count outside 0..5, 269 when all five sets of the
// count hold other procedures. Binding sets up the callback hand-over on the
// calling (GUI) thread.
int64_t ProcAddr(const std::string& name, int32_t count);

// Frees every slot (names and head lines).
void ClearCallbackSlots();
