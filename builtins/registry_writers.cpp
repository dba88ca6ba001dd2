// The registry writers: the key is created or opened with full access in the
// view of the REG64 setting and the value set.
#include "builtins/registry_writers.h"

#include "builtins/registry_keys.h"

namespace {

// Stores one registry value per call. The two text writers pass through WriteText, which adds the
// closing zero to the byte count, and the number writer goes straight to WriteValue, which opens
// the key, sets the value and closes the key. Overlong paths, names and texts are cut without an
// error.
constexpr size_t MaxValueName = 16383;
// With its zero a text of this length fills 65536 bytes, exactly the buffer RegReadString offers;
// a larger value would make that read fail.
constexpr size_t MaxStringData = 65535;

void WriteValue(std::string& errorText, HKEY root, const std::string& valueName,
                const std::string& keyPath, DWORD type, const BYTE* data, DWORD size) {
  const std::string path = keyPath.substr(0, MaxRegistryKeyPath);
  const std::string name = valueName.substr(0, MaxValueName);
  HKEY key = nullptr;
  if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      RegistryAccess(KEY_ALL_ACCESS), nullptr, &key, nullptr) != ERROR_SUCCESS) {
    errorText = "RegCreateKeyEx scheiterte für \"" + path + "\".";
    // No key was opened here, so there is none to close; a failed set below still reaches
    // RegCloseKey.
    return;
  }
  if (RegSetValueExA(key, name.c_str(), 0, type, data, size) != ERROR_SUCCESS)
    errorText = "RegSetValueEX scheiterte für \"" + path + "\" : \"" + name + "\".";
  RegCloseKey(key);
}

// The text's bytes and its terminating zero.
void WriteText(std::string& errorText, HKEY root, const std::string& valueName,
               const std::string& keyPath, DWORD type, const std::string& data) {
  const std::string text = data.substr(0, MaxStringData);
  // A text of 70000 bytes is stored as 65535 plus the zero, an empty one as the single zero byte.
  WriteValue(errorText, root, valueName, keyPath, type,
             reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>(text.size() + 1));
}

}  // namespace

void RegWriteString(std::string& errorText, HKEY root, const std::string& valueName,
                    const std::string& keyPath, const std::string& data) {
  WriteText(errorText, root, valueName, keyPath, REG_SZ, data);
}

void RegWriteExpandString(std::string& errorText, HKEY root, const std::string& valueName,
                          const std::string& keyPath, const std::string& data) {
  WriteText(errorText, root, valueName, keyPath, REG_EXPAND_SZ, data);
}

void RegWriteDword(std::string& errorText, HKEY root, const std::string& valueName,
                   const std::string& keyPath, uint32_t data) {
  // The number's bytes go out in memory order, low byte first on Windows, as RegReadDword
  // reassembles them.
  WriteValue(errorText, root, valueName, keyPath, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
             sizeof data);
}
