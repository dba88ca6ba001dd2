// The lowest address of the running thread's stack, for the checks that stop
// nesting (evaluations, activations) before the stack runs out.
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
