// READINI$(file, section, key): an entry of an INI file, or for the pseudo
// file names of the registry (builtins/registry_keys.h) a value of the key
// path section below the root key, or the number of value names or subkeys
// that it adds to the internal string list.
#include <windows.h>

#include <string>
#include <vector>

#include "builtins/registry_keys.h"
#include "builtins/registry_readers.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/text_helpers.h"

namespace {

constexpr DWORD IniBufferSize = 32768;

std::string ReadIniFile(const std::string& file, const std::string& section,
                        const std::string& key) {
  std::vector<char> buffer(IniBufferSize);
  const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer.data(),
                                                IniBufferSize, file.c_str());
  return std::string(buffer.data(), length);
}

// The registry value or listing of the target; failures of the registry
// come back in errorText.
std::string ReadRegistry(RegTarget target, HKEY root, const std::string& keyPath,
                         const std::string& valueName, std::string& errorText) {
  switch (target) {
    case RegTarget::Dword:
      return std::to_string(RegReadDword(errorText, root, valueName, keyPath));
    case RegTarget::ExpandString:
      return RegReadExpandString(errorText, root, valueName, keyPath);
    case RegTarget::ValueNames:
      return std::to_string(RegListValueNames(errorText, root, keyPath));
    case RegTarget::Subkeys:
      return std::to_string(RegListSubkeys(errorText, root, keyPath));
    default:
      return RegReadString(errorText, root, valueName, keyPath);
  }
}

}  // namespace

void FnReadIni(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string file = ReadStringArg(call, ',', true);
  const std::string section = ReadStringArg(call, ',');
  const std::string key = ReadStringArg(call, ')');
  SetTextResult("");
  RegTarget target;
  HKEY root = nullptr;
  if (!ResolveIniTarget(file, section, true, target, root)) return;
  if (target == RegTarget::IniFile) {
    SetTextResult(Trim(ReadIniFile(file, section, key)));
    return;
  }
  std::string errorText;
  const std::string value = ReadRegistry(target, root, section, key, errorText);
  if (!errorText.empty()) RaiseWarning(Err::WarnRegistry, errorText);
  SetTextResult(Trim(value));
}
