// Registry of the modules the program loaded, by full handle and reference
// count, and the USEDLL and FREEDLL operations on it.
#include "builtins/dll_modules.h"

#include <vector>

#include "core/error_reporting.h"
#include "core/message_table.h"

namespace {

// Keeps loaded module handles with a reference count, so that a handle cut to 32 bits can be
// traced back to its module. UseDll registers a successful load, and FreeDll resolves the value,
// frees the module and then lowers the count.
struct LoadedModule {
  HMODULE Module;
  int References;
};

// In load order; lookups go newest first.
std::vector<LoadedModule> Modules;

uint64_t HandleBits(HMODULE module) { return reinterpret_cast<uintptr_t>(module); }

// Accepts the signed and the unsigned reading: -1 and 4294967295 both fit, 4294967296 does not.
bool FitsIn32Bits(int64_t value) {
  return value == static_cast<int32_t>(value) || value == static_cast<uint32_t>(value);
}

}  // namespace

void RememberModule(HMODULE module) {
  if (!module) return;
  for (LoadedModule& m : Modules)
    if (m.Module == module) {
      ++m.References;
      return;
    }
  Modules.push_back({module, 1});
}

void ForgetModule(HMODULE module) {
  for (size_t i = 0; i < Modules.size(); ++i)
    if (Modules[i].Module == module) {
      if (--Modules[i].References <= 0) Modules.erase(Modules.begin() + i);
      return;
    }
}

HMODULE ResolveModule(int64_t value) {
  const uint64_t bits = static_cast<uint64_t>(value);
  for (const LoadedModule& m : Modules)
    if (HandleBits(m.Module) == bits) return m.Module;
  // Full handles were compared first, so an exact match wins. A handle 0x7FFA12340000 cut to
  // 0x12340000 is found here by its low half; a sign-extended value works too, as the cast drops
  // its upper bits.
  if (FitsIn32Bits(value)) {
    const uint32_t low = static_cast<uint32_t>(bits);
    for (auto it = Modules.rbegin(); it != Modules.rend(); ++it)
      if (static_cast<uint32_t>(HandleBits(it->Module)) == low) return it->Module;
  }
  return reinterpret_cast<HMODULE>(static_cast<uintptr_t>(bits));
}

int64_t UseDll(const std::string& name) {
  if (name.empty()) return 0;
  HMODULE module = LoadLibraryA(name.c_str());
  if (!module) {
    RaiseWarning(Err::DllLoadFailed, name);
    return 0;
  }
  RememberModule(module);
  return static_cast<int64_t>(HandleBits(module));
}

void FreeDll(int64_t value) {
  if (value == 0) return;
  HMODULE module = ResolveModule(value);
  // The entry changes only when the system accepted the free; a failed one leaves the count as it
  // was.
  if (FreeLibrary(module)) ForgetModule(module);
}
