// The functions of the numbered-file table: ASSIGN (function form),
// FILENAME$, FILESTATUS$, GETFILESIZE, FILEPOS, EOF, the byte readers GETBYTE,
// GETWORD, GETLONG and GETCHAR$, and BLOCKREAD. Failures of the files are left
// as the pending I/O result, which %IORESULT reads.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>

#include "builtins/numbered_files.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"

namespace {

// Reads the bytes of an opened byte file; the missing ones stay 0 (and the
// short read is left as the pending result).
uint32_t ReadLittleEndian(int32_t number, int bytes) {
  uint8_t data[4] = {};
  ByteRead(FileSlot(number).Bytes, data, static_cast<uint32_t>(bytes), true);
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | data[i];
  return value;
}

// Size of a file by the directory search; -1 when it is not found.
int64_t SearchedFileSize(const std::string& name) {
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(name.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return -1;
  FindClose(search);
  return (int64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

void FnAssign(TFunctionCall& call) {
  call.FunctionFound = true;
  TakeIoResult();
  EvalParam(call.Params, ')', EvalMode::String);
  const std::string name = EvalResult.Text;
  int32_t number = 0;
  for (int32_t n = 1; n <= 99 && !number; ++n)
    if (FileSlot(n).State == ' ') number = n;
  if (!number) {
    RaiseError(Err::NoFreeHandle, name);
    SetIntResult(0);
    return;
  }
  if (!Trim(name).empty()) {
    TVarDat& slot = FileSlot(number);
    if (name.size() > MaxFileNameLength) RecordIoResult(IoCode::NameTooLong);
    AssignTextFile(slot.Text, name);
    AssignByteFile(slot.Bytes, name);
    slot.Name = name;
    slot.State = '*';
  }
  SetIntResult(number);
}

void FnFileName(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t number = ReadFileNumber(call.Params, ')');
  SetTextResult(number ? FileSlot(number).Name : std::string());
}

void FnFileStatus(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t number = ReadFileNumber(call.Params, ')');
  SetTextResult(number ? std::string(1, FileSlot(number).State) : std::string());
}

void FnGetFileSize(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t number = ReadFileNumber(call.Params, ')');
  SetIntResult(number ? static_cast<int32_t>(ByteSize(FileSlot(number).Bytes)) : 0);
}

void FnFilePos(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t number = ReadFileNumber(call.Params, ')');
  SetIntResult(number ? static_cast<int32_t>(BytePos(FileSlot(number).Bytes)) : 0);
}

// After error 210 there is no file to test; the result is then 1.
void FnEof(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t number = ReadFileNumber(call.Params, ')');
  SetIntResult(!number || FileAtEnd(number) ? 1 : 0);
}

// GETBYTE, GETWORD, GETLONG: the next 1, 2 or 4 bytes of the file as a
// little-endian integer; 0 for a file number outside the table.
static void ReadFileInteger(TFunctionCall& call, int bytes) {
  call.FunctionFound = true;
  const int32_t number = ReadFileNumber(call.Params, ')');
  SetIntResult(number ? static_cast<int32_t>(ReadLittleEndian(number, bytes)) : 0);
}

void FnGetByte(TFunctionCall& call) { ReadFileInteger(call, 1); }
void FnGetWord(TFunctionCall& call) { ReadFileInteger(call, 2); }
void FnGetLong(TFunctionCall& call) { ReadFileInteger(call, 4); }

// GETCHAR$(#n, count): always count characters (none for a negative count),
// read from the file's position, which moves by the bytes read; those
// beyond the end of the file are zero bytes. The text is made in the
// result's own storage; a count whose text cannot be had is error 219 with
// the empty text, and nothing is read.
void FnGetChar(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t number = ReadFileNumber(call.Params, ',');
  EvalParam(call.Params, ')', EvalMode::Any);
  const int32_t count = std::max(EvalResult.IntValue, 0);
  std::string& text = StartTextResult();
  try {
    text.resize(size_t(count));
  } catch (const std::bad_alloc&) {
    RaiseError(Err::StringVarMemory, "");
    FinishTextResult();  // the text is left empty
    return;
  }
  if (number && count > 0)
    ByteRead(FileSlot(number).Bytes, text.data(), static_cast<uint32_t>(count), true);
  FinishTextResult();
}

// BLOCKREAD(f, area [, offset, count]): bytes of a numbered file (from its
// position) or of a named file (from its start) into a memory area; the
// result is the number of bytes read.
void FnBlockRead(TFunctionCall& call) {
  call.FunctionFound = true;
  int32_t number = 0;
  const std::string name = ReadFileNumberOrName(call.Params, ',', number);
  const int64_t sourceSize = number ? ByteSize(FileSlot(number).Bytes) : SearchedFileSize(name);
  uint32_t address = 0;
  int32_t areaSize = 0;
  int64_t offset = 0, count = 0;
  if (PosTopLevel(',', StatementArgs) > 0) {
    EvalParam(call.Params, ',', EvalMode::Any);
    address = static_cast<uint32_t>(EvalResult.IntValue);
    areaSize = EvalResult.AreaSize;
    EvalParam(call.Params, ',', EvalMode::Any);
    offset = EvalResult.IntValue;
    EvalParam(call.Params, ')', EvalMode::Any);
    count = EvalResult.IntValue;
  } else {
    EvalParam(call.Params, ')', EvalMode::Any);
    address = static_cast<uint32_t>(EvalResult.IntValue);
    areaSize = EvalResult.AreaSize;
    count = sourceSize;
  }
  SetIntResult(0);
  if (areaSize <= 0) {
    RaiseError(Err::AreaExpected, "");
    RaiseError(Err::VarNotDeclared, "");
    return;
  }
  // No byte outside the area is ever written.
  if (offset < 0 || count < 0 || offset + count > areaSize) {
    RaiseError(Err::AreaBounds, "");
    return;
  }
  uint8_t* destination = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(address)) + offset;
  if (number) {
    SetIntResult(static_cast<int32_t>(
        ByteRead(FileSlot(number).Bytes, destination, static_cast<uint32_t>(count), false)));
    return;
  }
  const uint8_t previousMode = Settings.FileMode;
  Settings.FileMode = 0;
  TakeIoResult();
  TByteFile file;
  AssignByteFile(file, name);
  ByteReset(file);
  Settings.FileMode = previousMode;
  if (IoResultPending()) {
    TakeIoResult();
    RaiseError(Err::FileNotReadable, name);
    return;
  }
  const uint32_t got = ByteRead(file, destination, static_cast<uint32_t>(count), false);
  if (IoResultPending()) {
    ForceCloseByteFile(file);
    TakeIoResult();
    RaiseError(Err::ReadFailed, name);
    return;
  }
  ByteClose(file);
  SetIntResult(static_cast<int32_t>(got));
}
