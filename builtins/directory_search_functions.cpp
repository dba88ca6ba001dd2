// FINDFIRST$ and FINDNEXT$: one directory search at a time, open from
// FINDFIRST$ until it runs out. Each name comes back as the search reports it,
// a directory's in brackets ("[name]", the entries "." and ".." included);
// %IORESULT reads 0 after a name and 18 when there was none.
#include <windows.h>

#include <string>

#include "builtins/io_result.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"

namespace {

HANDLE OpenSearch = INVALID_HANDLE_VALUE;

void CloseSearch() {
  if (OpenSearch != INVALID_HANDLE_VALUE) FindClose(OpenSearch);
  OpenSearch = INVALID_HANDLE_VALUE;
}

// The name the search found, or the end of the search.
void SetSearchResult(bool found, const WIN32_FIND_DATAA& data) {
  if (!found) {
    CloseSearch();
    FileSearchError = IoCode::NoMoreFiles;
    SetTextResult("");
    return;
  }
  FileSearchError = IoCode::Ok;
  const std::string name = data.cFileName;
  SetTextResult(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? "[" + name + "]" : name);
}

}  // namespace

void FnFindFirst(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string pattern = ReadStringArg(call, ')');
  CloseSearch();
  WIN32_FIND_DATAA data{};
  OpenSearch = FindFirstFileA(pattern.c_str(), &data);
  SetSearchResult(OpenSearch != INVALID_HANDLE_VALUE, data);
}

void FnFindNext(TFunctionCall& call) {
  call.FunctionFound = true;
  if (OpenSearch == INVALID_HANDLE_VALUE) {
    RaiseError(Err::FindFirstMissing, "");
    SetTextResult("");
    return;
  }
  WIN32_FIND_DATAA data{};
  SetSearchResult(FindNextFileA(OpenSearch, &data) != 0, data);
}
