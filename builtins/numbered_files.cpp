// File-number arguments and the text-file access of PRINT #n and INPUT #n.
#include "builtins/numbered_files.h"

#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/syntax.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"

namespace {
}

namespace {
// Removes the "#" in front of a file number; the rest is trimmed in source text.
void StripNumberSign() {
  // Blanks go first so that a "#" behind them stands at index 0, where the test looks.
  TrimLeftIfBlanks(StatementArgs);
  if (!StatementArgs.empty() && StatementArgs[0] == '#') {
    StatementArgs.erase(0, 1);
    TrimIfBlanks(StatementArgs);
  }
}
}  // namespace

int32_t ReadFileNumber(const TParStack& params, char terminator) {
  StripNumberSign();
  // The value comes back in the shared EvalResult, so it is copied out before anything else can
  // evaluate.
  EvalParam(params, terminator, 0);
  const int32_t number = EvalResult.IntValue;
  // Checked after evaluation, so the argument is consumed even when it is refused. The 0 returned
  // then must not reach FileSlot, which indexes the table unchecked.
  if (number < 1 || number > 99) {
    RaiseError(Err::FileNumberRange, "");
    return 0;
  }
  return number;
}

TVarDat& FileSlot(int32_t number) {
  // A slot is created on first use, so even a state or end-of-file query allocates one.
  if (!FileSlots[number]) FileSlots[number] = new TVarDat();
  return *FileSlots[number];
}

char FileSlotState(int32_t number) { return FileSlot(number).State; }

void WriteFileText(int32_t number, std::string_view text) {
  TextWrite(FileSlot(number).Text, text);
}

void WriteFileLineEnd(int32_t number) { TextWrite(FileSlot(number).Text, "\r\n"); }

bool ReadFileLine(int32_t number, std::string& line, size_t maxLength) {
  return TextReadLine(FileSlot(number).Text, line, maxLength);
}

bool FileAtEnd(int32_t number) {
  TVarDat& slot = FileSlot(number);
  return slot.State == 'O' ? ByteEof(slot.Bytes) : TextEof(slot.Text);
}

std::string ReadFileNumberOrName(const TParStack& params, char terminator, int32_t& number) {
  StripNumberSign();
  EvalParam(params, terminator, 0);
  const bool isText = EvalResult.ValueType == VT_STRING || EvalResult.ValueType == VT_WIDESTRING;
  const int32_t value = EvalResult.IntValue;
  // The number 7 gives slot 7's name; the string "7" and the number 100 fall through and are taken
  // as file names, with number 0.
  if (!isText && value >= 1 && value <= 99) {
    number = value;
    return FileSlot(value).Name;
  }
  number = 0;
  return EvalResult.Text;
}
