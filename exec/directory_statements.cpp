// The directory statements MKDIR, RMDIR and CHDIR. Failures are left as the
// pending I/O result.
#include <windows.h>

#include <string>

#include "builtins/directories.h"
#include "builtins/io_result.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/evaluator.h"
#include "core/statement_state.h"

namespace {

// Reads the path; one trailing "\" goes unless it follows a drive (C:\ and
// C:\DATEN\ keep theirs). Empty when there is nothing to do.
std::string ReadDirectoryPath(TInterpretState& state) {
  StatementHandled = true;
  TakeIoResult();
  EvalParam(state.Params, TermRest, EvalMode::RawString);
  std::string path = EvalResult.Text;
  const size_t colon = path.find(':');
  if (path.size() > 1 && colon != 1 && path.back() == '\\') path.pop_back();
  return path;
}

bool PathTooLong(const std::string& path) {
  if (path.size() <= MaxFileNameLength) return false;
  RecordIoResult(IoCode::NameTooLong);
  return true;
}

}  // namespace

void StmtMkDir(TInterpretState& state) {
  const std::string path = ReadDirectoryPath(state);
  if (path.empty() || PathTooLong(path)) return;
  if (CreateDirectoryPath(path)) return;
  if (!CreateDirectoryA(path.c_str(), nullptr)) RecordOsIoError(GetLastError());
}

void StmtRmDir(TInterpretState& state) {
  const std::string path = ReadDirectoryPath(state);
  if (path.empty() || PathTooLong(path)) return;
  if (!RemoveDirectoryA(path.c_str())) RecordOsIoError(GetLastError());
}

void StmtChDir(TInterpretState& state) {
  const std::string path = ReadDirectoryPath(state);
  if (path.empty() || PathTooLong(path)) return;
  if (!SetCurrentDirectoryA(path.c_str())) RecordOsIoError(GetLastError());
}
