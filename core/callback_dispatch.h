// Running the program procedure bound to a native callback entry point: the
// dispatcher that the entry points call once the executor is in place.
#pragma once
#include <cstdint>

// Runs the procedure of CallbackSlots[set][argc] with args[0..argc-1] as its
// integer parameters 1..argc in a nested activation and returns the value of
// its RETURN as a 64-bit integer (0 for a slot never bound).
int64_t RunCallbackProc(int set, int argc, const int64_t* args);
