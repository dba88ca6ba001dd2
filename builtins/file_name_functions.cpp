// Functions that find or convert file names: FILESEARCH$ (a file in the
// current directory or a list of directories), SHORTNAME$ (the 8.3 form) and
// LONGNAME$ (every component in the long form stored on disk).
#include <windows.h>

#include <string>

#include "builtins/directories.h"
#include "builtins/io_result.h"
#include "builtins/path_queries.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/function_args.h"
#include "core/function_results.h"

namespace {

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// The name as written when it exists, else the first of directories + "\" +
// name (directories separated by ";") that exists; the empty text when none.
std::string SearchFile(const std::string& name, const std::string& directories) {
  if (IsFile(name)) return name;
  size_t start = 0;
  while (start <= directories.size()) {
    size_t end = directories.find(';', start);
    if (end == std::string::npos) end = directories.size();
    std::string candidate = directories.substr(start, end - start);
    start = end + 1;
    // An empty entry is no directory (joining it would mean the root).
    if (candidate.empty()) continue;
    if (candidate.back() != '\\') candidate += '\\';
    candidate += name;
    if (IsFile(candidate)) return candidate;
  }
  return std::string();
}

// The long form of path, component by component as the directory search
// reports each name; a drive ("C:") stays as written. The walk stops at the
// first empty component. A component that does not exist ends it: missing
// is set and the long path built so far comes back with its backslash.
std::string LongPathName(const std::string& path, bool& missing) {
  std::string result, soFar;
  size_t start = 0;
  for (;;) {
    size_t end = start;
    while (end < path.size() && !IsPathSeparator(path[end])) ++end;
    const std::string component = path.substr(start, end - start);
    if (component.empty()) break;
    soFar += component;
    std::string name = component;
    if (!(component.size() == 2 && component[1] == ':')) {
      WIN32_FIND_DATAA data;
      HANDLE search = FindFirstFileA(soFar.c_str(), &data);
      if (search == INVALID_HANDLE_VALUE) {
        missing = true;
        return result;
      }
      FindClose(search);
      name = data.cFileName;
    }
    result += name + "\\";
    soFar += '\\';
    if (end >= path.size()) break;
    start = end + 1;
  }
  if (!path.empty() && !IsPathSeparator(path.back()) && !result.empty()) result.pop_back();
  return result;
}

}  // namespace

void FnFileSearch(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string name = ReadStringArg(call, ',');
  SetTextResult(SearchFile(name, ReadStringArg(call, ')')));
}

void FnShortName(TFunctionCall& call) {
  call.FunctionFound = true;
  SetTextResult(ShortPathName(ReadStringArg(call, ')')));
}

// A missing component leaves 2 (file not found) for %IORESULT.
void FnLongName(TFunctionCall& call) {
  call.FunctionFound = true;
  bool missing = false;
  const std::string result = LongPathName(ReadStringArg(call, ')'), missing);
  if (missing) FileSearchError = IoCode::FileNotFound;
  SetTextResult(result);
}
