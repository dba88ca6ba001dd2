// Functions that take a file number or a file name and read the file's
// directory entry: GETFDATE$, GETFTIME$ and GETFATTR; and the name-only
// queries FILESIZE, FILEEXISTS and DIREXISTS.
#include <windows.h>

#include <cstdio>
#include <string>

#include "builtins/directories.h"
#include "builtins/numbered_files.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_results.h"
#include "core/message_table.h"

namespace {


// Finds the file named by the argument (number or name); error 300 when the
// directory search does not find it.
bool FindNamedFile(TFunctionCall& call, std::string& name, WIN32_FIND_DATAA& data) {
  call.FunctionFound = true;
  int32_t number = 0;
  name = ReadFileNumberOrName(call.Params, ')', number);
  HANDLE search = FindFirstFileA(name.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) {
    RaiseError(Err::FileNotReadable, name);
    return false;
  }
  FindClose(search);
  return true;
}

// The last-write time of the file named by the argument, in local time as the
// directory search keeps it (whole even seconds). After error 300 the result
// is the empty text and false comes back.
bool NamedFileDosTime(TFunctionCall& call, WORD& date, WORD& time) {
  std::string name;
  WIN32_FIND_DATAA data;
  if (!FindNamedFile(call, name, data)) {
    SetTextResult("");
    return false;
  }
  FILETIME local;
  FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
  FileTimeToDosDateTime(&local, &date, &time);
  return true;
}

}  // namespace

// After error 300 the date and time are empty texts and the attributes -1.
void FnGetFDate(TFunctionCall& call) {
  WORD date = 0, time = 0;
  if (!NamedFileDosTime(call, date, time)) return;
  const int year = 1980 + (date >> 9), month = (date >> 5) & 15, day = date & 31;
  char text[16];
  std::snprintf(text, sizeof text, "%8d", year * 10000 + month * 100 + day);
  SetTextResult(text);
}

void FnGetFTime(TFunctionCall& call) {
  WORD date = 0, time = 0;
  if (!NamedFileDosTime(call, date, time)) return;
  char text[32];
  std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d:%.2d", time >> 11, (time >> 5) & 63,
                (time & 31) * 2, 0);
  SetTextResult(text);
}

void FnGetFAttr(TFunctionCall& call) {
  std::string name;
  WIN32_FIND_DATAA data;
  if (!FindNamedFile(call, name, data)) {
    SetIntResult(-1);
    return;
  }
  const DWORD attributes = GetFileAttributesA(name.c_str());
  SetIntResult(attributes == INVALID_FILE_ATTRIBUTES ? -1 : static_cast<int32_t>(attributes));
}

// FILESIZE(name): the size as a 64-bit integer; -1 for no such file, -2 for
// a directory (each with warning 209). The integer form is capped.
void FnFileSize(TFunctionCall& call) {
  call.FunctionFound = true;
  EvalParam(call.Params, ')', EvalMode::RawString);
  const std::string name = EvalResult.Text;
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(name.c_str(), &data);
  int64_t size;
  if (search == INVALID_HANDLE_VALUE) {
    size = -1;
  } else {
    FindClose(search);
    size = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY
               ? -2
               : (int64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  }
  if (size < 0) RaiseWarning(Err::WarnFileNotFound, name);
  SetByteCountResult(size);
}

void FnFileExists(TFunctionCall& call) {
  call.FunctionFound = true;
  EvalParam(call.Params, ')', EvalMode::String);
  SetIntResult(IsFile(EvalResult.Text) ? 1 : 0);
}

void FnDirExists(TFunctionCall& call) {
  call.FunctionFound = true;
  EvalParam(call.Params, ')', EvalMode::String);
  SetIntResult(IsDirectory(EvalResult.Text) ? 1 : 0);
}
