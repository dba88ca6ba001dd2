// The bottom of the current thread's stack, kept per thread.
#include "core/stack_room.h"

#include <windows.h>

uintptr_t NativeStackBottom() {
  // One thread slot for the whole process, taken on the first call.
  static const DWORD StackBottomSlot = TlsAlloc();
  if (StackBottomSlot == TLS_OUT_OF_INDEXES) return 0;
  // TlsGetValue clears the thread's last error, which programs may still
  // be about to read.
  const DWORD lastError = GetLastError();
  void* known = TlsGetValue(StackBottomSlot);
  SetLastError(lastError);
  if (known) return reinterpret_cast<uintptr_t>(known);
  char probe = 0;
  MEMORY_BASIC_INFORMATION info;
  if (VirtualQuery(&probe, &info, sizeof info) == 0) return 0;
  TlsSetValue(StackBottomSlot, info.AllocationBase);
  return reinterpret_cast<uintptr_t>(info.AllocationBase);
}
