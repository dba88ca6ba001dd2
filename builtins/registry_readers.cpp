// The registry readers and listers: the key is opened for reading in the view
// of the REG64 setting and closed again before they return.
#include "builtins/registry_readers.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "builtins/registry_keys.h"
#include "core/error_reporting.h"
#include "core/message_table.h"
#include "gui/string_list.h"

namespace {

constexpr DWORD StringBufferSize = 65536;
constexpr DWORD MaxStringResult = 65535;
constexpr DWORD NameBufferSize = 16384;

// Opens root\keyPath (cut to its longest length) for reading; on failure the
// error text names the path and the result is null.
HKEY OpenForReading(std::string& errorText, HKEY root, const std::string& keyPath) {
  const std::string path = keyPath.substr(0, MaxRegistryKeyPath);
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path.c_str(), 0, RegistryAccess(KEY_READ), &key) != ERROR_SUCCESS) {
    errorText = "RegOpenkeyEx scheiterte für \"" + path + "\".";
    return nullptr;
  }
  return key;
}

// Reads the value into data (size: its capacity in, the bytes read out).
bool QueryValue(std::string& errorText, HKEY root, const std::string& valueName,
                const std::string& keyPath, BYTE* data, DWORD& size) {
  HKEY key = OpenForReading(errorText, root, keyPath);
  if (!key) return false;
  const bool ok = RegQueryValueExA(key, valueName.c_str(), nullptr, nullptr, data, &size) ==
                  ERROR_SUCCESS;
  RegCloseKey(key);
  if (!ok) {
    errorText = "\"" + valueName + "\" nicht in \"" +
                keyPath.substr(0, MaxRegistryKeyPath) + "\" gefunden.";
  }
  return ok;
}

void AddOrReport(const std::string& line) {
  if (!AddListItem(line)) RaiseError(Err::TooManyElements, "");
}

// Walks the key's values or subkeys from index 0 until the enumeration
// fails, adding a line for each.
int32_t ListKey(std::string& errorText, HKEY root, const std::string& keyPath, bool values) {
  HKEY key = OpenForReading(errorText, root, keyPath);
  if (!key) return 0;
  std::vector<char> name(NameBufferSize);
  int32_t count = 0;
  for (DWORD index = 0;; ++index) {
    DWORD length = NameBufferSize, type = 0;
    const LONG result =
        values ? RegEnumValueA(key, index, name.data(), &length, nullptr, &type, nullptr, nullptr)
               : RegEnumKeyExA(key, index, name.data(), &length, nullptr, nullptr, nullptr,
                               nullptr);
    if (result != ERROR_SUCCESS) break;
    const std::string text(name.data(), length);
    AddOrReport(values ? text + "|" + std::to_string(type) : text);
    ++count;
  }
  RegCloseKey(key);
  return count;
}

}  // namespace

std::string RegReadString(std::string& errorText, HKEY root, const std::string& valueName,
                          const std::string& keyPath) {
  std::vector<BYTE> data(StringBufferSize);
  DWORD size = StringBufferSize;
  if (!QueryValue(errorText, root, valueName, keyPath, data.data(), size)) return std::string();
  const char* text = reinterpret_cast<const char*>(data.data());
  return std::string(text, strnlen(text, std::min(size, MaxStringResult)));
}

std::string RegReadExpandString(std::string& errorText, HKEY root, const std::string& valueName,
                                const std::string& keyPath) {
  return RegReadString(errorText, root, valueName, keyPath);
}

uint32_t RegReadDword(std::string& errorText, HKEY root, const std::string& valueName,
                      const std::string& keyPath) {
  uint8_t data[4] = {};
  DWORD size = sizeof data;
  if (!QueryValue(errorText, root, valueName, keyPath, data, size)) return 0;
  return uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
         uint32_t(data[3]) << 24;
}

int32_t RegListValueNames(std::string& errorText, HKEY root, const std::string& keyPath) {
  return ListKey(errorText, root, keyPath, true);
}

int32_t RegListSubkeys(std::string& errorText, HKEY root, const std::string& keyPath) {
  return ListKey(errorText, root, keyPath, false);
}
