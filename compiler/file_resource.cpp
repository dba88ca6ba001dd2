// A whole file as one resource of an executable.
#include "compiler/file_resource.h"

#include <windows.h>

#include "builtins/whole_file_read.h"
#include "core/error_reporting.h"
#include "core/message_table.h"

bool PutFileAsResource(const std::string& exe, const std::string& file, const std::string& type,
                       const std::string& name, TResImportFailure& failure) {
  failure = {};
  std::string bytes;
  switch (ReadWholeFile(file, bytes)) {
    case TWholeFileRead::OpenFailed:
      failure = {Err::FileNotReadable, file};
      return false;
    case TWholeFileRead::ReadFailed:
      failure = {Err::ReadFailed, file};
      return false;
    case TWholeFileRead::Ok:
      break;
  }
  HANDLE update = BeginUpdateResourceA(exe.c_str(), FALSE);
  if (update == nullptr) return false;
  if (!UpdateResourceA(update, type.c_str(), name.c_str(), 0, bytes.data(),
                       static_cast<DWORD>(bytes.size()))) {
    EndUpdateResourceA(update, TRUE);
    return false;
  }
  return EndUpdateResourceA(update, FALSE) != FALSE;
}

bool AddFileAsResource(const std::string& exe, const std::string& file, const std::string& type,
                       const std::string& name) {
  TResImportFailure failure;
  if (PutFileAsResource(exe, file, type, name, failure)) return true;
  if (failure.Number != 0) RaiseError(failure.Number, failure.Detail);
  return false;
}
