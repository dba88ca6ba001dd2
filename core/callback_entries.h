// The 30 native callback entry points that PROCADDR hands to DLLs: five sets
// of one entry point for each argument count 0 to 5. Each takes its
// arguments as 64-bit words, returns a 64-bit result, and passes the call to
// one dispatcher that runs the bound procedure (Upcalls.CallbackDispatch,
// filled by the executor; called on the GUI thread only).
#pragma once
#include <cstdint>

constexpr int CallbackSets = 5;     // sets 1..5
constexpr int MaxCallbackArgs = 5;  // counts 0..5


// Address of entry point (set 1..5, argc 0..5); 0 outside those ranges. The
// image lies low, so the address fits in 32 bits.
int64_t CallbackEntryAddress(int set, int argc);

// The dispatch step of every entry point on the GUI thread: calls
// Upcalls.CallbackDispatch (0 while it is null) and keeps every C++ exception from
// reaching the native caller (result 0).
int64_t DispatchCallback(int set, int argc, const int64_t* args) noexcept;
