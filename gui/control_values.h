// Handles as the integer values programs pass and get back: windows and
// other USER and GDI handles are read from the low 32 bits (they always fit
// and are sign-extended); image lists, tree items and interface pointers are
// addresses and keep all 64 bits.
#pragma once
#include <windows.h>

#include <cstdint>

inline HWND WindowFromValue(int64_t value) {
  return reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(value)));
}

template <typename P>
inline P PointerFromValue(int64_t value) {
  return reinterpret_cast<P>(static_cast<intptr_t>(value));
}

inline int64_t ValueOf(const void* handle) {
  return static_cast<int64_t>(reinterpret_cast<intptr_t>(handle));
}
