// Load-lookup-free holder of a DLL for one call, and CallLibraryFunction's
// core on ready argument words.
#include "builtins/dll_library.h"

#include "core/error_reporting.h"
#include "core/message_table.h"
#include "builtins/system_library.h"

// Ties one DLL reference to the holder's scope: Load or LoadSystem fills module_, Find looks
// functions up in it, and the destructor gives the reference back. An address from Find must
// therefore be called while the holder lives. A failed load or lookup raises its error here, so
// callers only have to stop.
TDllLibrary::~TDllLibrary() {
  if (module_) FreeLibrary(module_);
}

bool TDllLibrary::Loaded(const std::string& name) {
  if (module_) return true;
  RaiseError(Err::DllLoadFailed, name);
  return false;
}

bool TDllLibrary::Load(const std::string& name) {
  module_ = LoadLibraryA(name.c_str());
  return Loaded(name);
}

bool TDllLibrary::LoadSystem(const std::string& name) {
  module_ = LoadSystemLibrary(name.c_str());
  return Loaded(name);
}

int64_t TDllLibrary::Find(const std::string& function) {
  FARPROC address = module_ ? GetProcAddress(module_, function.c_str()) : nullptr;
  if (!address) RaiseError(Err::DllFunctionMissing, function);
  return reinterpret_cast<intptr_t>(address);
}

int64_t CallLibraryWords(const std::string& convention, const std::string& dll,
                         const std::string& function, const TDllArgs& args) {
  TDllLibrary library;
  if (!library.LoadSystem(dll)) return 0;
  const int64_t address = library.Find(function);
  if (address == 0) return 0;
  // The holder is destroyed after this call has returned, so the DLL stays loaded while its code
  // runs.
  return CallDllFunction(convention, address, args);
}
