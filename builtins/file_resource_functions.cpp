// Functions that read resources stored in executable files: GET.FILEINFO (a
// text of a file's version information), ICONCOUNT (the icons of an EXE, DLL
// or ICO file) and EXTSTRING$ (a string resource of a loaded module).
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/function_args.h"
#include "core/function_results.h"

namespace {

constexpr int MaxStringResource = 32767;

// The item's text in the first language and code page that the file's
// version information lists; empty when the file has none or lacks the item.
std::string VersionInfoText(const std::string& file, const std::string& item) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &ignored);
  if (size == 0) return std::string();
  std::vector<BYTE> block(size);
  if (!GetFileVersionInfoA(file.c_str(), 0, size, block.data())) return std::string();
  void* translation = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &translation, &length) ||
      !translation || length < sizeof(DWORD))
    return std::string();
  DWORD languageAndCodePage;
  std::memcpy(&languageAndCodePage, translation, sizeof languageAndCodePage);
  char blockName[16];
  std::snprintf(blockName, sizeof blockName, "%.4x%.4x", LOWORD(languageAndCodePage),
                HIWORD(languageAndCodePage));
  const std::string query = std::string("\\StringFileInfo\\") + blockName + "\\" + item;
  void* value = nullptr;
  if (!VerQueryValueA(block.data(), query.c_str(), &value, &length) || !value) return std::string();
  const char* text = static_cast<const char*>(value);
  return std::string(text, strnlen(text, length));
}

}  // namespace

void FnGetFileInfo(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string file = ReadStringArg(call, ',');
  SetTextResult(VersionInfoText(file, ReadStringArg(call, ')')));
}

void FnIconCount(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string file = ReadStringArg(call, ')');
  const HICON count = ExtractIconA(GetModuleHandleA(nullptr), file.c_str(), UINT(-1));
  SetIntResult(static_cast<int32_t>(reinterpret_cast<intptr_t>(count)));
}

// EXTSTRING$(module, id): the module handle keeps all 64 bits.
void FnExtString(TFunctionCall& call) {
  call.FunctionFound = true;
  const int64_t module = ReadInt64Arg(call, ',');
  const int32_t id = ReadIntArg(call, ')');
  std::vector<char> text(MaxStringResource + 1);
  const int length = LoadStringA(reinterpret_cast<HMODULE>(static_cast<intptr_t>(module)),
                                 static_cast<UINT>(id), text.data(), MaxStringResource + 1);
  SetTextResult(std::string(text.data(), length > 0 ? size_t(length) : 0));
}
