// A DLL held for the length of one call: loaded by name, a function looked up
// in it, freed when the holder goes. EXTERNAL, DEF functions naming a DLL and
// CallLibraryFunction all run this load-lookup-call-free sequence.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "builtins/dll_calls.h"

class TDllLibrary {
 public:
  TDllLibrary() = default;
  TDllLibrary(const TDllLibrary&) = delete;
  TDllLibrary& operator=(const TDllLibrary&) = delete;
  ~TDllLibrary();

  // Loads the DLL the program names (the system's usual search); on failure
  // raises error 247 with the name and returns false.
  bool Load(const std::string& name);
  // Loads a DLL of the operating system from the system directory only.
  bool LoadSystem(const std::string& name);
  // The function's address; 0 with error 248 naming the function when the
  // DLL does not export it (or is not loaded).
  int64_t Find(const std::string& function);
  HMODULE Module() const { return module_; }

 private:
  bool Loaded(const std::string& name);
  HMODULE module_ = nullptr;
};

// The core of CallLibraryFunction with its arguments already evaluated: loads
// the system DLL, looks the function up, calls it with the words under the
// convention, frees the DLL. Returns the call's RAX, 0 when nothing was
// called (errors 247, 248, or a refused call).
int64_t CallLibraryWords(const std::string& convention, const std::string& dll,
                         const std::string& function, const TDllArgs& args);
