// Test DLL for the DLL-call unit tests: functions whose results show where
// each argument arrived (integers and single floats in register and stack
// positions), 64-bit pointers in and out (memory reserved above 4 GiB), and
// callers of a callback address, on the calling thread or on a thread of
// their own.
#include <windows.h>

#include <cmath>
#include <cstdint>

#define TM_EXPORT extern "C" __declspec(dllexport)

namespace {
volatile LONG CallCounter = 0;
}

// Each argument shifts the hash, so a word in the wrong position changes it.
TM_EXPORT int64_t TmHash15(int64_t a1, int64_t a2, int64_t a3, int64_t a4, int64_t a5,
                           int64_t a6, int64_t a7, int64_t a8, int64_t a9, int64_t a10,
                           int64_t a11, int64_t a12, int64_t a13, int64_t a14, int64_t a15) {
  const int64_t a[] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15};
  uint64_t h = 0;
  for (int64_t v : a) h = h * 31 + static_cast<uint64_t>(v);
  return static_cast<int64_t>(h);
}

// Decimal digits by position: a1 is the ones digit, a8 the ten-millions.
TM_EXPORT int64_t TmAdd8(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                         int32_t a6, int32_t a7, int32_t a8) {
  return a1 + 10LL * a2 + 100LL * a3 + 1000LL * a4 + 10000LL * a5 + 100000LL * a6 +
         1000000LL * a7 + 10000000LL * a8;
}

// Singles in positions 1 to 6, weighted by position, times 1000.
TM_EXPORT int64_t TmSingles6(float a1, float a2, float a3, float a4, float a5, float a6) {
  const double sum = a1 + 2.0 * a2 + 3.0 * a3 + 4.0 * a4 + 5.0 * a5 + 6.0 * a6;
  return std::llround(sum * 1000.0);
}

// Integers and singles mixed: a1 + 10*b2 + 100*a3 + 1000*b4 + 10000*a5 +
// 100000*b6 + 1000000*b7, floats times 1000 first.
TM_EXPORT int64_t TmMixed7(int32_t a1, float b2, int64_t a3, float b4, int32_t a5, float b6,
                           float b7) {
  const double sum = a1 * 1000.0 + 10.0 * b2 * 1000.0 + 100.0 * a3 * 1000.0 +
                     1000.0 * b4 * 1000.0 + 10000.0 * a5 * 1000.0 + 100000.0 * b6 * 1000.0 +
                     1000000.0 * b7 * 1000.0;
  return std::llround(sum);
}

TM_EXPORT uint32_t TmUpperHalf(uint64_t value) { return static_cast<uint32_t>(value >> 32); }

TM_EXPORT int32_t TmMinusOne() { return -1; }

TM_EXPORT int32_t TmBump() { return InterlockedIncrement(&CallCounter); }
TM_EXPORT int32_t TmCounter() { return CallCounter; }

// Memory reserved from the top of the address space, so above 4 GiB.
TM_EXPORT void* TmHighPointer() {
  static void* block = VirtualAlloc(nullptr, 65536, MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN,
                                    PAGE_READWRITE);
  return block;
}

// Calls the callback with argc (0..5) of the arguments.
TM_EXPORT int64_t TmCallCallback(void* callback, int32_t argc, int64_t a1, int64_t a2,
                                 int64_t a3, int64_t a4, int64_t a5) {
  switch (argc) {
    case 0: return reinterpret_cast<int64_t (*)()>(callback)();
    case 1: return reinterpret_cast<int64_t (*)(int64_t)>(callback)(a1);
    case 2: return reinterpret_cast<int64_t (*)(int64_t, int64_t)>(callback)(a1, a2);
    case 3:
      return reinterpret_cast<int64_t (*)(int64_t, int64_t, int64_t)>(callback)(a1, a2, a3);
    case 4:
      return reinterpret_cast<int64_t (*)(int64_t, int64_t, int64_t, int64_t)>(callback)(
          a1, a2, a3, a4);
    case 5:
      return reinterpret_cast<int64_t (*)(int64_t, int64_t, int64_t, int64_t, int64_t)>(
          callback)(a1, a2, a3, a4, a5);
    default: return -1;
  }
}

namespace {
struct ThreadCall {
  void* Callback;
  int64_t A1, A2;
  int64_t Result;
};

DWORD WINAPI RunThreadCall(LPVOID param) {
  auto* call = static_cast<ThreadCall*>(param);
  call->Result = reinterpret_cast<int64_t (*)(int64_t, int64_t)>(call->Callback)(call->A1,
                                                                                 call->A2);
  return 0;
}
}  // namespace

// Calls a two-argument callback on a new thread and waits for it, taking
// messages meanwhile (as a DLL with a worker thread and a window would).
TM_EXPORT int64_t TmCallCallbackOnThread(void* callback, int64_t a1, int64_t a2) {
  ThreadCall call{callback, a1, a2, 0};
  HANDLE thread = CreateThread(nullptr, 0, RunThreadCall, &call, 0, nullptr);
  if (!thread) return -1;
  while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  CloseHandle(thread);
  return call.Result;
}
