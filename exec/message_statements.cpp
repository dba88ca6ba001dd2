// USERMESSAGES, which registers the messages the window procedures answer and
// queue for the program, and ADDHOTKEY, which keeps the program's accelerator
// table.
#include <windows.h>

#include <vector>

#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/variables.h"
#include "exec/draw_helpers.h"
#include "gui/message_pump.h"
#include "gui/window_capture.h"

namespace {

// Edits two tables for the running program: a counted array of message numbers and the accelerator
// handle AccelTable. StmtUserMessages works through its list item by item, where a positive number
// appends, a negative one removes and 0 empties the array. StmtAddHotKey copies the accelerators
// out, changes the copy and builds a new handle from it, since Windows cannot edit such a table in
// place.
constexpr int MaxHotKeys = 2000;

void AddUserMessage(int32_t message) {
  if (UserMessageCount >= UserMessageMax) {
    RaiseError(Err::TooManyElements, "");
    return;
  }
  ++UserMessageCount;
  UserMessageTable[UserMessageCount].Message = message;
  UserMessageTable[UserMessageCount].Answer = message;
}

void RemoveUserMessage(int32_t message) {
  for (int32_t i = 1; i <= UserMessageCount; ++i) {
    if (UserMessageTable[i].Message != message) continue;
    // Closing the gap keeps entries 1 to UserMessageCount contiguous: removing 7 from 5, 7, 9
    // leaves 5, 9. Only the first match goes, so a message added twice needs two removals.
    for (int32_t j = i; j < UserMessageCount; ++j) UserMessageTable[j] = UserMessageTable[j + 1];
    UserMessageTable[UserMessageCount] = {};
    --UserMessageCount;
    return;
  }
}

}  // namespace

void StmtUserMessages(TInterpretState& state) {
  StatementHandled = true;
  LastItemFlag = 0;
  while (!LastItemFlag) {
    EvalParam(state.Params, TermListItem, EvalMode::Any);
    const int32_t n = EvalResult.IntValue;
    if (n == 0) UserMessageCount = 0;
    else if (n > 0) AddUserMessage(n);
    else RemoveUserMessage(-n);
  }
}

// A table that is full refuses a further key with error 232 and stays as it
// is, rather than losing its last entry.
void StmtAddHotKey(TInterpretState& state) {
  StatementHandled = true;
  const int32_t command = ReadIntParam(state, ',');
  const int32_t key = ReadIntParam(state, ',');
  const int32_t modifiers = ReadIntParam(state, TermRest);
  std::vector<ACCEL> table;
  if (AccelTable) {
    const int count = CopyAcceleratorTableA(AccelTable, nullptr, 0);
    table.resize(static_cast<size_t>(count));
    if (count > 0) CopyAcceleratorTableA(AccelTable, table.data(), count);
  }
  if (key <= 0) {
    for (ACCEL& entry : table)
      if (entry.cmd == static_cast<WORD>(command)) entry.cmd = 0;
  } else {
    if (static_cast<int>(table.size()) >= MaxHotKeys) {
      RaiseError(Err::TooManyElements, "");
      return;
    }
    ACCEL entry = {};
    // FVIRTKEY is 1 and the shift, control and alt flags are 4, 8 and 16, so modifiers 3 give 3 *
    // 4 + 1 = 13, shift with control. The mask caps the sum at 253, which fits a BYTE.
    entry.fVirt = static_cast<BYTE>((modifiers & 63) * 4 + FVIRTKEY);
    entry.key = static_cast<WORD>(key);
    entry.cmd = static_cast<WORD>(command);
    table.push_back(entry);
  }
  if (AccelTable) DestroyAcceleratorTable(AccelTable);
  AccelTable = table.empty() ? nullptr : CreateAcceleratorTableA(table.data(), static_cast<int>(table.size()));
}
