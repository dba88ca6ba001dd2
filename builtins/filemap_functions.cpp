// Named shared memory: CREATE.FILEMAP makes (or opens) a file mapping on the
// paging file, FILEMAP.OPEN opens an existing one, FILEMAP.MAP maps a view of
// it and FILEMAP.CLOSE closes a handle. Handles and views belong to the
// program; views stay mapped until it ends.
#include <windows.h>

#include <cstdint>
#include <string>

#include "builtins/handle_args.h"
#include "core/activation.h"
#include "core/function_args.h"
#include "core/function_families.h"
#include "core/function_results.h"

void FnCreateFileMap(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string name = ReadStringArg(call, ',');
  const uint32_t size = static_cast<uint32_t>(ReadIntArg(call, ')'));
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size,
                                      name.c_str());
  SetInt64Result(HandleValue(mapping));
}

void FnFileMapOpen(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string name = ReadStringArg(call, ')');
  SetInt64Result(HandleValue(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name.c_str())));
}

// The view's address as a whole 64-bit value: views may lie above 4 GiB.
void FnFileMapMap(TFunctionCall& call) {
  call.FunctionFound = true;
  HANDLE mapping = ReadHandleArg(call, ')');
  void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0) : nullptr;
  SetInt64Result(static_cast<int64_t>(reinterpret_cast<uintptr_t>(view)));
}

void FnFileMapClose(TFunctionCall& call) {
  call.FunctionFound = true;
  HANDLE handle = ReadHandleArg(call, ')');
  SetIntResult(handle && handle != INVALID_HANDLE_VALUE && CloseHandle(handle) ? 1 : 0);
}
