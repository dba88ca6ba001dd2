// A whole file as one resource of an executable.
#include "compiler/file_resource.h"

#include <windows.h>

#include "core/error_reporting.h"

// Reads the source file completely into memory and only then starts updating the executable, so an
// unreadable file leaves it untouched. The second function wraps the first and turns a recorded
// read failure into an error report.
bool PutFileAsResource(const std::string& exe, const std::string& file, const std::string& type,
                       const std::string& name, TResImportFailure& failure) {
  failure = {};
  std::string bytes;
  if (!ReadResourceSource(file, bytes, failure)) return false;
  // The lambda passes on whether the resource was accepted; only Done counts as success.
  return UpdateExeResources(exe, [&](void* update) {
           return UpdateResourceA(update, type.c_str(), name.c_str(), 0, bytes.data(),
                                  static_cast<DWORD>(bytes.size())) != FALSE;
         }) == TResUpdate::Done;
}

bool AddFileAsResource(const std::string& exe, const std::string& file, const std::string& type,
                       const std::string& name) {
  TResImportFailure failure;
  if (PutFileAsResource(exe, file, type, name, failure)) return true;
  // A failed update carries no number, so the caller learns of it only from the false result.
  if (failure.Number != 0) RaiseError(failure.Number, failure.Detail);
  return false;
}
