// The RES members that write resources into an EXE or DLL file: LOAD (one
// resource from a file), CHANGE (one from memory, or its deletion),
// ADDSTRINGS (a string-table block from a string array) and ADDRES (every
// resource of a .RES file). Each write is one complete update: it is
// committed only when the resource was written, else the file stays as it
// was.
#include <windows.h>

#include <cstdint>
#include <string>

#include "builtins/res_arguments.h"
#include "builtins/res_files.h"
#include "builtins/resource_update.h"
#include "core/activation.h"
#include "core/arrays.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/function_families.h"
#include "core/function_results.h"
#include "core/low_blocks.h"
#include "core/message_table.h"
#include "core/values.h"

namespace {

// Writes one resource into exe (size 0 with no data deletes it); the errors
// 313, 650 and 651 name exe and the name text. True when it was committed.
bool WriteOneResource(const std::string& exe, LPCSTR type, const TResName& name,
                      uint16_t language, const void* data, uint32_t size) {
  const TResUpdate outcome = UpdateExeResources(exe, [&](void* update) {
    return UpdateResourceA(update, type, name.Pointer(), language, const_cast<void*>(data),
                           size) != FALSE;
  });
  switch (outcome) {
    case TResUpdate::Done: return true;
    case TResUpdate::NotOpened: RaiseError(Err::CannotOpenForChange, exe); break;
    case TResUpdate::NotWritten: RaiseError(Err::ResourceNotChanged, name.Text); break;
    case TResUpdate::NotCommitted: RaiseError(Err::ResourceUpdateFailed, name.Text); break;
  }
  return false;
}

bool IsExistingFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The data of a string-table block: each string as its length in one 16-bit
// unit and its characters in UTF-16, without terminators.
std::wstring StringBlockData(const std::vector<TVarText>& strings) {
  std::wstring data;
  for (const TVarText& element : strings) {
    const std::string& text = element.Get();
    std::wstring wide;
    if (!text.empty()) {
      const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                        nullptr, 0);
      wide.resize(static_cast<size_t>(n > 0 ? n : 0));
      if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    }
    data.push_back(static_cast<wchar_t>(wide.size()));
    data += wide;
  }
  return data;
}

// The string array of ADDSTRINGS' last argument, or 0 after error 653 or 654.
int32_t ReadStringArray(TFunctionCall& call, const std::string& blockText) {
  EvalParam(call.Params, ')', EvalMode::Any);
  const int32_t index = EvalResult.IntValue;
  if (EvalResult.ValueType != VT_WHOLEARRAY || index < 1 || index > ArrayCount ||
      ArrayTable[index].TypeChar != '$') {
    RaiseError(Err::StringArrayExpected, "");
    return 0;
  }
  const TVarArr& array = ArrayTable[index];
  if (!array.IsDynamic && array.Bound2 > 0) {
    RaiseError(Err::StringResourceNotFound, blockText);
    return 0;
  }
  return index;
}

}  // namespace

// RES.LOAD(exe$, type, name, file$): the whole file as one resource,
// language 0.
void FnResLoad(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string exe = ReadStringArg(call, ',', true);
  const TResName type = ReadResName(call, ',');
  const TResName name = ReadResName(call, ',');
  const std::string file = ReadStringArg(call, ')', true);
  std::string bytes;
  TResImportFailure failure;
  bool written = false;
  if (!ReadResourceSource(file, bytes, failure))
    RaiseError(failure.Number, failure.Detail);
  else
    written = WriteOneResource(exe, type.Pointer(), name, 0, bytes.data(),
                               static_cast<uint32_t>(bytes.size()));
  SetIntResult(written ? 1 : 0);
}

// RES.CHANGE(exe$, type, name, language, data, size): size bytes from the
// address data; data 0 writes size 0, which deletes the resource.
void FnResChange(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string exe = ReadStringArg(call, ',', true);
  const TResName type = ReadResName(call, ',');
  const TResName name = ReadResName(call, ',');
  const uint16_t language = static_cast<uint16_t>(ReadIntArg(call, ','));
  EvalParam(call.Params, ',', EvalMode::Any);
  // A 64-bit value is an address of its own; the other forms hold 32 bits.
  const uint64_t address = EvalResult.ValueType == VT_INT64
                               ? static_cast<uint64_t>(EvalResult.Int64Value)
                               : static_cast<uint64_t>(static_cast<uint32_t>(EvalResult.IntValue));
  uint32_t size = static_cast<uint32_t>(ReadIntArg(call, ')'));
  if (address == 0) size = 0;
  bool written = false;
  if (address != 0 && !IsReadableRange(address, size))
    RaiseError(Err::ResourceNotChanged, name.Text);
  else
    written = WriteOneResource(exe, type.Pointer(), name, language,
                               reinterpret_cast<const void*>(static_cast<uintptr_t>(address)), size);
  SetIntResult(written ? 1 : 0);
}

// RES.ADDSTRINGS(exe$, block, language, strings[]): (block - 1) * 16 for a
// numeric block, 1 for a named one, 0 on failure. The temporary array that
// RES.GETSTRINGS returns is emptied afterwards.
void FnResAddStrings(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string exe = ReadStringArg(call, ',', true);
  const TResName block = ReadResName(call, ',');
  const uint16_t language = static_cast<uint16_t>(ReadIntArg(call, ','));
  const int32_t index = ReadStringArray(call, block.SearchText());
  int32_t result = 0;
  if (index > 0) {
    TVarArr& array = ArrayTable[index];
    const std::wstring data = StringBlockData(array.Storage->StrArr);
    if (WriteOneResource(exe, MAKEINTRESOURCEA(6), block, language, data.data(),
                         static_cast<uint32_t>(data.size() * sizeof(wchar_t))))
      result = block.IsNumber ? static_cast<int32_t>((block.Number - 1) * 16) : 1;
    if (array.Name == "*") ResizeArrayStorage(array, 0);
  }
  SetIntResult(result);
}

// RES.ADDRES(exe$, res$): every resource of the .RES file; both files must
// exist (error 306).
void FnResAddRes(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string exe = ReadStringArg(call, ',', true);
  const std::string res = ReadStringArg(call, ')', true);
  bool added = false;
  if (!IsExistingFile(exe))
    RaiseError(Err::FileNotFound, exe);
  else if (!IsExistingFile(res))
    RaiseError(Err::FileNotFound, res);
  else
    added = AddResFileToExe(exe, res);
  SetIntResult(added ? 1 : 0);
}
