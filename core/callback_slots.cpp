// PROCADDR's binding table: finding the procedure's head line, then binding
// or freeing the slot of the name's own set or of the first free set.
#include "core/callback_slots.h"

#include "core/callback_handover.h"
#include "core/error_reporting.h"
#include "core/expr/syntax.h"
#include "core/message_table.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "core/procedures.h"

TCallbackSlot CallbackSlots[CallbackSets + 1][MaxCallbackArgs + 1];

namespace {

// The procedure name as PROCADDR compares it: upper-cased, trimmed, and
// without enclosing double quotes.
std::string ProcedureName(const std::string& text) {
  std::string name = Trim(UpperCaseAscii(text));
  if (!name.empty() && name.front() == '"') {
    name = name.size() >= 2 ? name.substr(1, name.size() - 2) : std::string();
    name = Trim(name);
  }
  return name;
}

// The set whose slot for argc holds the name, else 0.
int SetHolding(const std::string& name, int argc) {
  for (int set = 1; set <= CallbackSets; ++set)
    if (CallbackSlots[set][argc].Name == name) return set;
  return 0;
}

int FirstFreeSet(int argc) { return SetHolding(std::string(), argc); }

}  // namespace

int64_t ProcAddr(const std::string& text, int32_t count) {
  const bool freeing = count < 0;
  const int64_t argc = freeing ? -static_cast<int64_t>(count) : count;
  const std::string name = ProcedureName(text);
  if (name.empty()) {
    RaiseError(Err::TooFewParams, "");
    return count;
  }
  const int32_t head = ExecutorSyntax->ProcedureHead(name);
  if (head <= 0) {
    RaiseError(Err::ProcedureNotFound, name);
    return count;
  }
  if (argc > MaxCallbackArgs) {
    RaiseError(Err::BadFunctionValue, "");
    return count;
  }
  const int n = static_cast<int>(argc);
  if (freeing) {
    if (const int set = SetHolding(name, n)) CallbackSlots[set][n].Name.clear();
    return count;
  }
  int set = SetHolding(name, n);
  if (set == 0) set = FirstFreeSet(n);
  if (set == 0) {
    RaiseError(Err::NoFreeCallback, "");
    return count;
  }
  InitCallbackHandover();
  CallbackSlots[set][n] = TCallbackSlot{name, head};
  return CallbackEntryAddress(set, n);
}

void ClearCallbackSlots() {
  for (auto& row : CallbackSlots)
    for (TCallbackSlot& slot : row) slot = TCallbackSlot{};
}
