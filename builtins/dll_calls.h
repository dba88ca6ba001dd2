// Native DLL calls: the argument words made from evaluated values and the
// dispatcher CallDllFunction, which checks the calling convention and the
// argument count and calls a function address. On x64 there is one calling
// convention; "STDCALL" and "CDECL" differ only in how they refuse a call.
#pragma once
#include <cstdint>
#include <string>

#include "core/values.h"

// A call takes at most 15 arguments; the store has one slot more.
constexpr int MaxDllArgs = 15;
constexpr int DllArgSlots = 16;

// The 64-bit word a native call receives for an evaluated value: a float or
// single as the bits of the single in the low half (upper half 0); a string as
// the address of the first character of `text`, which the caller keeps alive
// until the call has returned (an empty text gives the address of a zero
// byte, never 0); every other type its 64-bit integer form.
uint64_t DllArgWord(const TRPar& value, const std::string& text);

// The arguments of one call in source order; word 0 is the function's first
// parameter. String arguments keep their characters here, so the words stay
// valid while the store lives; a function that writes into a string argument
// writes into Texts[i]. Arguments beyond the 16th are counted but not stored
// (the call is refused in any case).
struct TDllArgs {
  uint64_t Words[DllArgSlots] = {};
  std::string Texts[DllArgSlots];
  int Count = 0;

  TDllArgs() = default;
  TDllArgs(const TDllArgs&) = delete;  // the words point into Texts
  TDllArgs& operator=(const TDllArgs&) = delete;

  // Appends an evaluated argument; its text moves into the store.
  void Add(TRPar&& value);
  void Add(const TRPar& value);
  // Appends a ready word (an integer or address).
  void AddWord(uint64_t word);
};

// Calls the function at `address` with `count` words under the convention
// ("STDCALL" or "CDECL", compared exactly) and returns RAX whole; the 32-bit
// result of a function that returns a 32-bit integer is its low half.
// Refusals make no call and return 0: more than 15 arguments with "STDCALL"
// shows the box "Mehr als 15 Parameter!", with "CDECL" raises error 211; any
// other convention raises error 297 with the convention text.
int64_t CallDllFunction(const std::string& convention, int64_t address, int count,
                        const uint64_t* words);
inline int64_t CallDllFunction(const std::string& convention, int64_t address,
                               const TDllArgs& args) {
  return CallDllFunction(convention, address, args.Count, args.Words);
}
