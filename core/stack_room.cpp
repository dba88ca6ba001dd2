// The bottom of the current thread's stack, kept per thread.
#include "core/stack_room.h"

#include <windows.h>
#include <winternl.h>

#include <cstring>

uintptr_t NativeStackBottomSlow() {
  // One thread slot for the whole process, taken on the first call.
  static const DWORD StackBottomSlot = TlsAlloc();
  if (StackBottomSlot == TLS_OUT_OF_INDEXES) return 0;
  // The slot is read from the thread's own block where it lies there: that
  // costs no call, and TlsGetValue would clear the thread's last error,
  // which programs may still be about to read.
  void* known;
  if (StackBottomSlot < 64) {
    uintptr_t self;  // the thread block's own address, at gs:0x30
    __asm__("movq %%gs:0x30, %0" : "=r"(self));
    known = reinterpret_cast<const TEB*>(self)->TlsSlots[StackBottomSlot];
  } else {
    const DWORD lastError = GetLastError();
    known = TlsGetValue(StackBottomSlot);
    SetLastError(lastError);
  }
  if (known) return reinterpret_cast<uintptr_t>(known);
  char probe = 0;
  MEMORY_BASIC_INFORMATION info;
  if (VirtualQuery(&probe, &info, sizeof info) == 0) return 0;
  TlsSetValue(StackBottomSlot, info.AllocationBase);
  return reinterpret_cast<uintptr_t>(info.AllocationBase);
}
