// Whole-file statements: RENAME, SETFATTR, ERASE, BLOCKWRITE, READTEXT and
// COPY.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "builtins/numbered_files.h"
#include "core/expr/syntax.h"
#include "core/settings.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/scrambler.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/variables.h"

namespace {

// READTEXT keeps at most this much of each line; the rest of a longer line
// is skipped.
constexpr size_t ReadTextLineLength = 32767;

// Attribute mask of the existence test: read-only, hidden, system,
// directory, archive.
bool FileFound(const std::string& name) {
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(name.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

void* AreaPointer(uint32_t address, int32_t offset) {
  return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(address)) + offset;
}

}  // namespace

void StmtRename(TInterpretState& state) {
  StatementHandled = true;
  TakeIoResult();
  const int32_t number = ReadFileNumber(state.Params, ',');
  if (!number) return;
  EvalParam(state.Params, TermRest, EvalMode::String);
  const std::string newName = EvalResult.Text;
  TVarDat& slot = FileSlot(number);
  const std::string& oldName = slot.Text.Name;
  if (oldName.empty()) {
    RecordIoResult(IoCode::NotAssigned);
  } else if (oldName.size() > MaxFileNameLength || newName.size() > MaxFileNameLength) {
    RecordIoResult(IoCode::NameTooLong);
  } else if (!MoveFileA(oldName.c_str(), newName.c_str())) {
    RecordOsIoError(GetLastError());
  } else {
    // Both bindings follow the file, so a later OPENRW finds it too.
    AssignTextFile(slot.Text, newName);
    AssignByteFile(slot.Bytes, newName);
  }
  slot.Name = newName;
}

void StmtSetFAttr(TInterpretState& state) {
  StatementHandled = true;
  int32_t number = 0;
  const std::string name = ReadFileNumberOrName(state.Params, ',', number);
  EvalParam(state.Params, TermRest, EvalMode::Any);
  const DWORD attributes = static_cast<DWORD>(EvalResult.IntValue);
  if (!FileFound(name)) {
    RaiseError(Err::FileNotReadable, name);
    return;
  }
  SetFileAttributesA(name.c_str(), attributes);
}

// A failed delete is left as the pending I/O result, as RMDIR leaves its.
void StmtErase(TInterpretState& state) {
  StatementHandled = true;
  TakeIoResult();
  int32_t number = 0;
  const std::string name = ReadFileNumberOrName(state.Params, TermRest, number);
  if (name.empty()) {
    RecordIoResult(IoCode::NotAssigned);
  } else if (name.size() > MaxFileNameLength) {
    RecordIoResult(IoCode::NameTooLong);
  } else if (!DeleteFileA(name.c_str())) {
    RecordOsIoError(GetLastError());
  }
}

// BLOCKWRITE #n or name, area[, offset, count]. An area argument whose
// reading raised an error (a "#" variable without a block is error 243)
// writes nothing: no file is created or emptied.
void StmtBlockWrite(TInterpretState& state) {
  StatementHandled = true;
  TakeIoResult();
  int32_t number = 0;
  const std::string name = ReadFileNumberOrName(state.Params, ',', number);
  int32_t offset = 0, count = 0;
  const bool withRange = PosTopLevel(',', StatementArgs) > 0;
  const uint32_t errorsBefore = RaisedErrorCount;
  EvalParam(state.Params, withRange ? ',' : TermRest, EvalMode::Any);
  const bool areaFailed = RaisedErrorCount != errorsBefore;
  const uint32_t address = static_cast<uint32_t>(EvalResult.IntValue);
  const int32_t areaSize = EvalResult.AreaSize;
  if (withRange) {
    EvalParam(state.Params, ',', EvalMode::Any);
    offset = EvalResult.IntValue;
    EvalParam(state.Params, TermRest, EvalMode::Any);
    count = EvalResult.IntValue;
  } else {
    count = areaSize;
  }
  if (areaFailed) return;
  // Nothing outside the area is ever read: negative parts count as beyond it.
  if (offset < 0 || count < 0 || int64_t(areaSize) < int64_t(offset) + count) {
    RaiseError(Err::AreaBounds, "");
    return;
  }
  const void* data = AreaPointer(address, offset);
  if (number) {
    ByteWrite(FileSlot(number).Bytes, data, static_cast<uint32_t>(count));
    return;
  }
  const uint8_t previousMode = Settings.FileMode;
  Settings.FileMode = 2;
  TByteFile file;
  AssignByteFile(file, name);
  ByteRewrite(file);
  if (IoResultPending()) {
    TakeIoResult();
    Settings.FileMode = previousMode;
    RaiseError(Err::FileNotCreatable, name);
    return;
  }
  ByteWrite(file, data, static_cast<uint32_t>(count));
  if (IoResultPending()) {
    ForceCloseByteFile(file);
    TakeIoResult();
    Settings.FileMode = previousMode;
    RaiseError(Err::CannotWrite, name);
    return;
  }
  ByteClose(file);
  TakeIoResult();
  Settings.FileMode = previousMode;
}

// READTEXT variable, file: the text file's lines (each cut to 32767
// characters) joined by CR LF into the memory area of a "#" variable.
void StmtReadText(TInterpretState& state) {
  StatementHandled = true;
  const size_t comma = StatementArgs.find(',');
  std::string varName = StatementArgs.substr(0, comma);
  std::string rest = comma == std::string::npos ? std::string() : StatementArgs.substr(comma + 1);
  TrimIfBlanks(varName);
  TrimIfBlanks(rest);
  UpcaseVarName(varName);
  StatementArgs = rest;
  EvalParam(state.Params, TermRest, EvalMode::String);
  const std::string fileName = EvalResult.Text;

  if (!IsVarOfType(varName, TypeChar::Area)) {
    RaiseError(Err::AreaExpected, "");
    return;
  }
  const int32_t index = FindVarNewest(ScrambleName(varName));
  if (index <= 0) {
    RaiseError(Err::VarNotDeclared, varName);
    return;
  }
  // The pending result is not cleared first: one left by an earlier
  // statement makes the open fail, and READTEXT ends with error 300.
  TTextFile file;
  AssignTextFile(file, fileName);
  TextReset(file);
  if (IoResultPending()) {
    TakeIoResult();
    RaiseError(Err::FileNotReadable, fileName);
    return;
  }
  const Bereich& area = VarTable[index].Cell->Area;
  if (area.Address == 0) {
    ForceCloseTextFile(file);
    RaiseError(Err::AreaNotDimensioned, "");
    return;
  }
  char* block = static_cast<char*>(AreaPointer(area.Address, 0));
  const int64_t limit = int64_t(area.Size) - 3;
  if (area.Size > 0) block[0] = '\0';
  int64_t length = 0;
  std::string line;
  while (!TextEof(file)) {
    if (!TextReadLine(file, line, ReadTextLineLength)) break;
    if (length + int64_t(line.size()) >= limit) {
      RaiseWarning(Err::WarnTextCut, "");
      break;
    }
    std::memcpy(block + length, line.data(), line.size());
    length += int64_t(line.size());
    block[length++] = '\r';
    block[length++] = '\n';
    block[length] = '\0';
  }
  ForceCloseTextFile(file);
  TakeIoResult();
}

void StmtCopy(TInterpretState& state) {
  StatementHandled = true;
  EvalParam(state.Params, '>', EvalMode::RawString);
  const std::string source = EvalResult.Text;
  EvalParam(state.Params, TermRest, EvalMode::RawString);
  const std::string destination = EvalResult.Text;
  if (!CopyFileA(source.c_str(), destination.c_str(), FALSE)) RaiseError(Err::CannotCopy, source);
}
