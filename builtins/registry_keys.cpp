// Pseudo file names of the registry, root keys and the REG64 view.
#include "builtins/registry_keys.h"

#include <cstdint>

#include "core/settings.h"
#include "core/text_helpers.h"

RegTarget RegistryTargetOf(const std::string& file, std::string& rootText) {
  // Longer prefixes first: "HKEY_" begins all of them.
  static const struct {
    const char* Prefix;
    RegTarget Target;
  } Prefixes[] = {{"HKEY_DW_", RegTarget::Dword},
                  {"HKEY_EXP_", RegTarget::ExpandString},
                  {"HKEY_?VAL_", RegTarget::ValueNames},
                  {"HKEY_?KEY_", RegTarget::Subkeys},
                  {"HKEY_", RegTarget::String}};
  const std::string upper = UpperCaseAscii(file);
  for (const auto& p : Prefixes) {
    const std::string prefix = p.Prefix;
    if (upper.compare(0, prefix.size(), prefix) == 0) {
      rootText = file.substr(prefix.size());
      return p.Target;
    }
  }
  return RegTarget::IniFile;
}

bool RegistryRootOf(const std::string& rootText, HKEY& root) {
  if (rootText.size() != 1 || rootText[0] < '0' || rootText[0] > '6') return false;
  // The predefined keys are $80000000 + n, sign-extended as 64-bit handles.
  root = reinterpret_cast<HKEY>(static_cast<intptr_t>(
      static_cast<int32_t>(0x80000000u + static_cast<uint32_t>(rootText[0] - '0'))));
  return true;
}

REGSAM RegistryAccess(REGSAM rights) {
  return rights | (Settings.Reg64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY);
}
