// The statements of the numbered files: ASSIGN, REWRITE, RESET, APPEND,
// OPENRW, CLOSE and CLOSERW, SEEK and the byte writers PUTBYTE, PUTWORD,
// PUTLONG and PUTCHAR. Failures of the files are left as the pending I/O
// result; each statement first discards the result an earlier one left, so
// %IORESULT afterwards tells about this statement alone.
#include <cctype>
#include <cstdint>
#include <string>

#include "builtins/numbered_files.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/evaluator.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"

namespace {

// Common start: the statement is taken, the old result discarded, and the
// file number read (0 after error 210).
int32_t BeginFileStatement(TInterpretState& state, char terminator) {
  StatementHandled = true;
  TakeIoResult();
  return ReadFileNumber(state.Params, terminator);
}

bool MoreArguments() { return PosTopLevel(',', StatementArgs) > 0; }

void WriteBytes(int32_t number, const uint8_t* bytes, uint32_t count) {
  ByteWrite(FileSlot(number).Bytes, bytes, count);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

// The bytes of PUTCHAR's text: "\$" followed by pairs of hexadecimal digits
// (an invalid pair is skipped, a single character at the end ignored), or
// the text's own bytes.
std::string PutCharBytes(const std::string& text) {
  if (text.size() < 2 || text[0] != '\\' || text[1] != '$') return text;
  std::string bytes;
  for (size_t i = 2; i + 1 < text.size(); i += 2) {
    const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
    if (high >= 0 && low >= 0) bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

// The arguments of the byte writers: the file number, the value (read by
// `mode`) and, where orderAllowed, an optional byte order after a comma (not
// 0: high byte first).
struct TPutArgs {
  int32_t Number = 0;
  uint32_t Value = 0;  // the value's integer reading
  std::string Text;    // its text, when read as a string
  bool HighFirst = false;
};

// Reads the arguments of a byte writer; false when the statement does not go
// on (error 210 for the file number).
bool ReadPutArgs(TInterpretState& state, int mode, bool orderAllowed, TPutArgs& args) {
  args.Number = BeginFileStatement(state, ',');
  if (!args.Number) return false;
  const bool withOrder = orderAllowed && MoreArguments();
  EvalParam(state.Params, withOrder ? ',' : TermRest, mode);
  args.Value = static_cast<uint32_t>(EvalResult.IntValue);
  if (mode == EvalMode::String) args.Text = EvalResult.Text;
  if (withOrder) {
    EvalParam(state.Params, TermRest, EvalMode::Any);
    args.HighFirst = EvalResult.IntValue != 0;
  }
  return true;
}

// PUTWORD and PUTLONG: the low `size` bytes of the value, low byte first, or
// high byte first when the order says so.
void PutNumber(TInterpretState& state, int size) {
  TPutArgs args;
  if (!ReadPutArgs(state, EvalMode::Any, true, args)) return;
  uint8_t bytes[4];
  for (int i = 0; i < size; ++i) {
    const int shift = args.HighFirst ? 8 * (size - 1 - i) : 8 * i;
    bytes[i] = static_cast<uint8_t>(args.Value >> shift);
  }
  WriteBytes(args.Number, bytes, static_cast<uint32_t>(size));
}

}  // namespace

void StmtAssign(TInterpretState& state) {
  const int32_t number = BeginFileStatement(state, ',');
  if (!number) return;
  EvalParam(state.Params, TermRest, EvalMode::RawString);
  const std::string name = EvalResult.Text;
  TVarDat& slot = FileSlot(number);
  if (name.empty()) {
    slot.State = ' ';
    return;
  }
  // A name beyond the limit is bound as given, so that every open of it is
  // refused too; it is never cut, which could name another file.
  if (name.size() > MaxFileNameLength) RecordIoResult(IoCode::NameTooLong);
  AssignTextFile(slot.Text, name);
  AssignByteFile(slot.Bytes, name);
  slot.Name = name;
  slot.State = '*';
}

void StmtRewrite(TInterpretState& state) {
  const int32_t number = BeginFileStatement(state, TermRest);
  if (!number) return;
  TVarDat& slot = FileSlot(number);
  TextRewrite(slot.Text);
  slot.State = 'W';
}

void StmtReset(TInterpretState& state) {
  const int32_t number = BeginFileStatement(state, TermRest);
  if (!number) return;
  TVarDat& slot = FileSlot(number);
  TextReset(slot.Text);
  slot.State = 'R';
}

void StmtAppend(TInterpretState& state) {
  const int32_t number = BeginFileStatement(state, TermRest);
  if (!number) return;
  TVarDat& slot = FileSlot(number);
  TextAppend(slot.Text);
  slot.State = 'A';
}

void StmtOpenRw(TInterpretState& state) {
  const int32_t number = BeginFileStatement(state, TermRest);
  if (!number) return;
  TVarDat& slot = FileSlot(number);
  ByteReset(slot.Bytes);
  if (IoResultPending()) {
    TakeIoResult();
    ByteRewrite(slot.Bytes);
  }
  slot.State = 'O';
}

// CLOSE and CLOSERW.
void StmtClose(TInterpretState& state) {
  const int32_t number = BeginFileStatement(state, TermRest);
  if (!number) return;
  TVarDat& slot = FileSlot(number);
  if (slot.State == 'O') {
    ByteClose(slot.Bytes);
  } else if (slot.State != '*' && slot.State != ' ') {
    TextClose(slot.Text);
  }
  slot.State = '*';
}

void StmtSeek(TInterpretState& state) {
  const int32_t number = BeginFileStatement(state, ',');
  if (!number) return;
  EvalParam(state.Params, TermRest, EvalMode::Any);
  ByteSeek(FileSlot(number).Bytes, EvalResult.Int64Value);
}

void StmtPutByte(TInterpretState& state) {
  TPutArgs args;
  if (!ReadPutArgs(state, EvalMode::Any, false, args)) return;
  const uint8_t byte = static_cast<uint8_t>(args.Value);
  WriteBytes(args.Number, &byte, 1);
}

void StmtPutWord(TInterpretState& state) { PutNumber(state, 2); }

void StmtPutLong(TInterpretState& state) { PutNumber(state, 4); }

void StmtPutChar(TInterpretState& state) {
  TPutArgs args;
  if (!ReadPutArgs(state, EvalMode::String, false, args)) return;
  const std::string bytes = PutCharBytes(args.Text);
  if (!bytes.empty())
    WriteBytes(args.Number, reinterpret_cast<const uint8_t*>(bytes.data()),
               static_cast<uint32_t>(bytes.size()));
}
