// The callback entry points, generated per set and argument count. Native
// code calls them with the x64 convention; a call on the GUI thread goes
// straight to the dispatcher, a call from another thread is handed to the GUI
// thread first (see callback_handover).
#include "core/callback_entries.h"

#include "core/callback_handover.h"
#include "core/upcalls.h"

int64_t DispatchCallback(int set, int argc, const int64_t* args) noexcept {
  try {
    // The pointer is copied once, so the null test and the call use the same value.
    const auto dispatch = Upcalls.CallbackDispatch;
    return dispatch ? dispatch(set, argc, args) : 0;
  } catch (...) {
    // This function is noexcept, so an exception that got past this point would end the process
    // through std::terminate.
    return 0;
  }
}

namespace {

int64_t EnterCallback(int set, int argc, const int64_t* args) noexcept {
  if (OnCallbackGuiThread()) return DispatchCallback(set, argc, args);
  // args points into the entry point's stack frame. That is enough because the hand-over waits for
  // the result before it returns.
  return HandOverCallback(set, argc, args);
}

// Native callers pass only their own arguments, so the set and count must be fixed in the function
// itself, one instance per pair.
template <int S>
int64_t Entry0() noexcept {
  // C++ has no empty arrays, so one unused element stands here; the count 0 says that none is to
  // be read.
  const int64_t args[1] = {0};
  return EnterCallback(S, 0, args);
}
template <int S>
int64_t Entry1(int64_t a1) noexcept {
  const int64_t args[] = {a1};
  return EnterCallback(S, 1, args);
}
template <int S>
int64_t Entry2(int64_t a1, int64_t a2) noexcept {
  const int64_t args[] = {a1, a2};
  return EnterCallback(S, 2, args);
}
template <int S>
int64_t Entry3(int64_t a1, int64_t a2, int64_t a3) noexcept {
  const int64_t args[] = {a1, a2, a3};
  return EnterCallback(S, 3, args);
}
template <int S>
int64_t Entry4(int64_t a1, int64_t a2, int64_t a3, int64_t a4) noexcept {
  const int64_t args[] = {a1, a2, a3, a4};
  return EnterCallback(S, 4, args);
}
template <int S>
int64_t Entry5(int64_t a1, int64_t a2, int64_t a3, int64_t a4, int64_t a5) noexcept {
  const int64_t args[] = {a1, a2, a3, a4, a5};
  return EnterCallback(S, 5, args);
}

template <typename F>
int64_t AddressOf(F* function) {
  return static_cast<int64_t>(reinterpret_cast<uintptr_t>(function));
}

template <int S>
struct EntrySet {
  static int64_t Address(int argc) {
    switch (argc) {
      case 0: return AddressOf(&Entry0<S>);
      case 1: return AddressOf(&Entry1<S>);
      case 2: return AddressOf(&Entry2<S>);
      case 3: return AddressOf(&Entry3<S>);
      case 4: return AddressOf(&Entry4<S>);
      case 5: return AddressOf(&Entry5<S>);
      default: return 0;
    }
  }
};

}  // namespace

// A template argument must be known at compile time, hence one case per set: (2, 3) yields
// Entry3<2>, which dispatches with set 2 and count 3. Raising CallbackSets needs a new case here,
// or ProcAddr would bind a slot and return address 0.
int64_t CallbackEntryAddress(int set, int argc) {
  switch (set) {
    case 1: return EntrySet<1>::Address(argc);
    case 2: return EntrySet<2>::Address(argc);
    case 3: return EntrySet<3>::Address(argc);
    case 4: return EntrySet<4>::Address(argc);
    case 5: return EntrySet<5>::Address(argc);
    default: return 0;
  }
}
