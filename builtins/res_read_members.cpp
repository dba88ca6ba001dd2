// The RES members that read resources of a loaded module or of a .RES image
// in a memory area: INFO finds one, GET and SIZE give its data and size,
// SAVE writes its data to a file, GETSTRINGS reads a string-table block into
// a new string array.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "builtins/res_arguments.h"
#include "builtins/res_files.h"
#include "builtins/safe_file_replace.h"
#include "core/activation.h"
#include "core/arrays.h"
#include "core/error_reporting.h"
#include "core/function_args.h"
#include "core/function_families.h"
#include "core/function_results.h"
#include "core/low_blocks.h"
#include "core/message_table.h"
#include "core/values.h"

namespace {

uint32_t DwordAt(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// An image entry's header at the reference, when its two size fields can be
// read; nullptr otherwise.
const uint8_t* ImageEntry(int64_t reference) {
  if (reference == 0 || !IsReadableRange(static_cast<uint64_t>(reference), 8)) return nullptr;
  return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(reference));
}

// A module's resource handle, when its data entry can be read.
HRSRC ModuleResource(int64_t reference) {
  if (reference == 0 ||
      !IsReadableRange(static_cast<uint64_t>(reference), sizeof(IMAGE_RESOURCE_DATA_ENTRY)))
    return nullptr;
  return reinterpret_cast<HRSRC>(static_cast<intptr_t>(reference));
}

// The data and size of one string-table block, or false after error 654 or
// 655.
bool FindStringBlock(const TResSource& source, const TResName& block, uint16_t language,
                     const uint8_t*& data, uint32_t& size) {
  const std::string blockText = block.SearchText();
  if (source.ImageSize != 0) {
    const uint8_t* entry =
        FindResourceInRes(source.Image, source.ImageSize, "#6", blockText, language);
    if (entry) {
      size = DwordAt(entry);
      data = entry + DwordAt(entry + 4);
      return true;
    }
  } else if (HMODULE module = source.Module()) {
    if (HRSRC found = FindResourceExA(module, MAKEINTRESOURCEA(6), blockText.c_str(), language)) {
      size = SizeofResource(module, found);
      HGLOBAL loaded = LoadResource(module, found);
      if (!loaded) {
        RaiseError(Err::StringResourceNotLoaded, blockText);
        return false;
      }
      data = static_cast<const uint8_t*>(LockResource(loaded));
      return data != nullptr;
    }
  }
  RaiseError(Err::StringResourceNotFound, blockText);
  return false;
}

// The strings of a block: each a 16-bit length and that many UTF-16 units,
// converted to ANSI unit by unit. A string that would run past the block's
// end is taken up to that end.
std::vector<std::string> ReadStringBlock(const uint8_t* data, uint32_t size) {
  std::vector<std::string> strings;
  uint32_t pos = 0;
  while (pos + 2 <= size) {
    uint32_t length = data[pos] | (data[pos + 1] << 8);
    pos += 2;
    if (length > (size - pos) / 2) length = (size - pos) / 2;
    std::string text;
    for (uint32_t i = 0; i < length; ++i, pos += 2) {
      const wchar_t unit = static_cast<wchar_t>(data[pos] | (data[pos + 1] << 8));
      char ansi[8];
      const int n = WideCharToMultiByte(CP_ACP, 0, &unit, 1, ansi, sizeof ansi, nullptr, nullptr);
      text.append(ansi, n > 0 ? static_cast<size_t>(n) : 0);
    }
    strings.push_back(std::move(text));
  }
  return strings;
}

void SetWholeArrayResult(int32_t index) {
  EvalResult.Clear();
  EvalResult.IntValue = index;
  EvalResult.Int64Value = index;
  EvalResult.ValueType = VT_WHOLEARRAY;
  NormalizeResultInPlace(EvalResult);
}

// SAVE from an image: error 657 when the entry is missing, 301 and 303 when
// the file cannot be written.
bool SaveImageResource(const TResSource& source, const TResName& type, const std::string& name,
                       const std::string& file) {
  const uint8_t* entry =
      FindResourceInRes(source.Image, source.ImageSize, type.SearchText(), name, 0);
  if (!entry) {
    RaiseError(Err::ResourceNotFound, name);
    return false;
  }
  const std::string bytes(reinterpret_cast<const char*>(entry + DwordAt(entry + 4)), DwordAt(entry));
  switch (ReplaceFileContents(file, bytes)) {
    case TFileReplace::Done: return true;
    case TFileReplace::NotCreated: RaiseError(Err::FileNotCreatable, file); return false;
    case TFileReplace::NotWritten: RaiseError(Err::CannotWrite, file); return false;
  }
  return false;
}

// SAVE from a module: any failure gives false without an error.
bool SaveModuleResource(const TResSource& source, const TResName& type, const std::string& name,
                        const std::string& file) {
  HMODULE module = source.Module();
  if (!module) return false;
  HRSRC found = FindResourceA(module, name.c_str(), type.Pointer());
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  if (!data) return false;
  return ReplaceFileContents(file, std::string(data, SizeofResource(module, found))) ==
         TFileReplace::Done;
}

}  // namespace

// RES.INFO(source, type, name, language): the resource reference (a module's
// resource handle, or the address of an image entry's header), 0 when absent.
void FnResInfo(TFunctionCall& call) {
  call.FunctionFound = true;
  const TResSource source = ReadResSource(call, ',');
  const TResName type = ReadResName(call, ',');
  const TResName name = ReadResName(call, ',');
  const uint16_t language = static_cast<uint16_t>(ReadIntArg(call, ')'));
  const void* reference = nullptr;
  if (HMODULE module = source.Module()) {
    reference = FindResourceExA(module, type.SearchText().c_str(), name.SearchText().c_str(),
                                language);
  } else if (source.ImageSize != 0) {
    reference = FindResourceInRes(source.Image, source.ImageSize, type.SearchText(),
                                  name.SearchText(), 0);
  }
  SetInt64Result(static_cast<int64_t>(reinterpret_cast<uintptr_t>(reference)));
}

// RES.GET(source, resource): the address of the resource's data, 0 for
// reference 0 and on failure.
void FnResGet(TFunctionCall& call) {
  call.FunctionFound = true;
  const TResSource source = ReadResSource(call, ',');
  const int64_t reference = ReadInt64Arg(call, ')');
  const void* data = nullptr;
  if (HMODULE module = source.Module()) {
    if (HRSRC found = ModuleResource(reference))
      if (HGLOBAL loaded = LoadResource(module, found)) data = LockResource(loaded);
  } else if (const uint8_t* entry = ImageEntry(reference)) {
    data = entry + DwordAt(entry + 4);
  }
  SetInt64Result(static_cast<int64_t>(reinterpret_cast<uintptr_t>(data)));
}

// RES.SIZE(source, resource): the size of the resource's data in bytes.
void FnResSize(TFunctionCall& call) {
  call.FunctionFound = true;
  const TResSource source = ReadResSource(call, ',');
  const int64_t reference = ReadInt64Arg(call, ')');
  uint32_t size = 0;
  if (HMODULE module = source.Module()) {
    if (HRSRC found = ModuleResource(reference)) size = SizeofResource(module, found);
  } else if (const uint8_t* entry = ImageEntry(reference)) {
    size = DwordAt(entry);
  }
  SetIntResult(static_cast<int32_t>(size));
}

// RES.SAVE(source, type, name$, file$): 1 when the file was written. The
// file is replaced only once the new one is complete.
void FnResSave(TFunctionCall& call) {
  call.FunctionFound = true;
  const TResSource source = ReadResSource(call, ',');
  const TResName type = ReadResName(call, ',');
  const std::string name = ReadStringArg(call, ',');
  const std::string file = ReadStringArg(call, ')', true);
  const bool saved = source.ImageSize != 0 ? SaveImageResource(source, type, name, file)
                                           : SaveModuleResource(source, type, name, file);
  SetIntResult(saved ? 1 : 0);
}

// RES.GETSTRINGS(source, block, language): a new string array (named "*")
// holding the block's strings; empty when the block is missing.
void FnResGetStrings(TFunctionCall& call) {
  call.FunctionFound = true;
  const TResSource source = ReadResSource(call, ',');
  const TResName block = ReadResName(call, ',');
  const uint16_t language = static_cast<uint16_t>(ReadIntArg(call, ')'));
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  std::vector<std::string> strings;
  if (FindStringBlock(source, block, language, data, size)) strings = ReadStringBlock(data, size);
  const int32_t index = AddArray("*", '$', true);
  SetTextElements(*ArrayTable[index].Storage, std::move(strings));
  ArrayTable[index].Count = static_cast<int32_t>(ArrayTable[index].Storage->StrArr.size());
  SetWholeArrayResult(index);
}
