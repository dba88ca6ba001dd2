// The lowest address of the running thread's stack, for the checks that stop
// nesting (evaluations, activations) before the stack runs out.
#pragma once
#include <cstdint>

// Where the current thread's stack reservation begins; 0 when it cannot be
// found. Worked out once per thread and kept in a thread slot, so the check
// costs no more than reading that slot (or the thread block, which records it).
uintptr_t NativeStackBottom();
