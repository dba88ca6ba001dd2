// Pseudo file names of the registry, root keys and the REG64 view.
#include "builtins/registry_keys.h"

#include <cstdint>

#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "core/text_helpers.h"

namespace {

// The target a file name selects by its prefix and the text after it.
RegTarget TargetOf(const std::string& file, std::string& rootText) {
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

// The predefined key for a root text that is exactly one digit 0 to 6.
bool RootOf(const std::string& rootText, HKEY& root) {
  if (rootText.size() != 1 || rootText[0] < '0' || rootText[0] > '6') return false;
  // The predefined keys are $80000000 + n, sign-extended as 64-bit handles.
  root = reinterpret_cast<HKEY>(static_cast<intptr_t>(
      static_cast<int32_t>(0x80000000u + static_cast<uint32_t>(rootText[0] - '0'))));
  return true;
}

}  // namespace

bool ResolveIniTarget(const std::string& file, const std::string& section, bool withListings,
                      RegTarget& target, HKEY& root) {
  if (section.size() > MaxRegistryKeyPath) {
    RaiseError(Err::RegistryPathTooLong, section);
    return false;
  }
  std::string rootText;
  target = TargetOf(file, rootText);
  if (target == RegTarget::IniFile) return true;
  const bool listing = target == RegTarget::ValueNames || target == RegTarget::Subkeys;
  if ((listing && !withListings) || !RootOf(rootText, root)) {
    RaiseWarning(Err::WarnRegistry, "Ungültiger HKEY: " + file);
    return false;
  }
  return true;
}

REGSAM RegistryAccess(REGSAM rights) {
  return rights | (Settings.Reg64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY);
}
