// Kernel handles (file mappings, serial ports) as programs pass them: the
// low 32 bits of the argument's 64-bit form, sign-extended, so that the
// failure value of an open, which programs see as 4294967295, stays the
// system's INVALID_HANDLE_VALUE.
#pragma once
#include <windows.h>

#include <cstdint>

struct TFunctionCall;

inline HANDLE HandleFromValue(int64_t value) {
  return reinterpret_cast<HANDLE>(static_cast<intptr_t>(static_cast<int32_t>(value)));
}

// The value a program sees for a kernel handle: its low 32 bits, upper half 0.
inline int64_t HandleValue(HANDLE handle) {
  return static_cast<int64_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)));
}

// Reads the next argument as a kernel handle.
HANDLE ReadHandleArg(TFunctionCall& call, char terminator);
