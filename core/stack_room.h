// The lowest address of the running thread's stack, and the check on it that
// stops nesting (evaluations, activations) before the stack runs out.
#pragma once
#include <cstdint>

#include <cstring>

// Where the current thread's stack reservation begins, when the thread block
// records it somewhere else; 0 when it cannot be found. Worked out once per
// thread and kept in a thread slot.
uintptr_t NativeStackBottomSlow();

// Where the current thread's stack reservation begins; 0 when it cannot be
// found. The thread block holds it (the field DeallocationStack of the
// 64-bit thread environment block): one read, no call. It is trusted only
// when it lies below this frame.
inline uintptr_t NativeStackBottom() {
  constexpr size_t StackReservationOffset = 0x1478;
  char here = 0;
  uintptr_t self;  // the thread block's own address, at gs:0x30
  __asm__("movq %%gs:0x30, %0" : "=r"(self));
  const auto* teb = reinterpret_cast<const unsigned char*>(self);
  uintptr_t recorded = 0;
  std::memcpy(&recorded, teb + StackReservationOffset, sizeof recorded);
  if (recorded != 0 && recorded < reinterpret_cast<uintptr_t>(&here)) return recorded;
  return NativeStackBottomSlow();
}

// Room that must be left on the native stack before a nested activation
// starts: one level of statement, expression and function handling can take
// a good part of this, and error reporting still needs stack after it.
constexpr uintptr_t NestedActivationReserve = 4u << 20;

// Whether the native stack has too little room left for another nested
// activation.
inline bool NativeStackNearlyFull() {
  const uintptr_t bottom = NativeStackBottom();
  if (bottom == 0) return false;
  char probe = 0;
  return reinterpret_cast<uintptr_t>(&probe) < bottom + NestedActivationReserve;
}
