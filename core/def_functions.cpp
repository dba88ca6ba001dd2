// DEF functions: matching a DEF line by name and running its body, an
// expression or (through the DLL layer) a function of a DLL.
#include "core/def_functions.h"

#include <windows.h>

#include "core/activation.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/syntax.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/upcalls.h"

// Recognises DEF program lines and runs the function kind. The readers cut a line into a name and
// the text after "DEF ", and the index of the first "(" ties the two halves together: it is found
// when the line is matched and later tells the runner where the parameter count starts. Running
// works through the shared StatementArgs, which holds in turn the count, the call's arguments and
// the body, so each switch must save and restore it.
bool ReadDefFunctionLine(const std::string& line, std::string& name,
                         std::string& definition, size_t& open) {
  if (line.size() < 4 || (line[0] | 0x20) != 'd' || UpperCaseAscii(line.substr(0, 4)) != "DEF ")
    return false;
  std::string d = Trim(line.substr(4));
  const size_t p = d.find('(');
  if (p == std::string::npos) return false;
  name = d.substr(0, p);
  // Only the name loses its "@"; the definition keeps it, so the index stays valid: "DEF @Add(2)
  // x" gives ADD, "@Add(2) x" and 4.
  if (!name.empty() && name[0] == '@') name.erase(0, 1);
  if (!name.empty()) CharUpperBuffA(name.data(), static_cast<DWORD>(name.size()));
  definition.swap(d);
  open = p;
  return true;
}

bool ReadDefConstantLine(const std::string& line, std::string& name, std::string& value) {
  if (line.size() < 4 || (line[0] | 0x20) != 'd' || UpperCaseAscii(line.substr(0, 4)) != "DEF ")
    return false;
  const std::string rest = Trim(line.substr(4));
  // A "(" is not looked for, so a function line with a blank after its name part matches here too.
  const size_t blank = rest.find(' ');
  if (blank == std::string::npos) return false;
  name = rest.substr(0, blank);
  CharUpperBuffA(name.data(), static_cast<DWORD>(name.size()));
  value = Trim(rest.substr(blank + 1));
  return true;
}

bool IsDefFunctionLine(const std::string& line, const std::string& name,
                       std::string& definition, size_t& open) {
  std::string part, d;
  size_t p = 0;
  // Reading into locals leaves the caller's outputs untouched when the name differs.
  if (!ReadDefFunctionLine(line, part, d, p) || part != name) return false;
  definition.swap(d);
  open = p;
  return true;
}

void RunDefFunction(TFunctionCall& call, const std::string& definition, size_t open) {
  const std::string callArgs = StatementArgs;
  StatementArgs = TrimmedIfBlanks(definition.substr(open + 1));
  // Takes the count off the front and leaves the body: "2) body" gives 2 and "body".
  EvalParam(call.Params, ')', EvalMode::Any);
  const int32_t count = EvalResult.IntValue;
  const std::string body = StatementArgs;
  StatementArgs = callArgs;
  // Slots are filled from 1 to count, so the largest count allowed is ParamSlots - 1.
  if (count < 0 || count >= ParamSlots) {
    RaiseError(Err::ParamCountRange, "");
    return;
  }
  TParStack slots;
  bool literal[ParamSlots] = {};
  for (int k = 1; k <= count; ++k) {
    // Arguments are evaluated against the caller's parameters; with count 3 the terminators are
    // ",", "," and ")".
    literal[k] = EvalParam(call.Params, k < count ? ',' : ')', EvalMode::Any);
    // The text must be in its slot before its address is taken below, and must stay there while
    // the body uses it.
    slots.Slots[k].Text.Assign(EvalResult.Text);
    // A string literal passes the address of its characters.
    slots.Slots[k].Int64 = literal[k] ? reinterpret_cast<intptr_t>(slots.Slots[k].Text.Get().c_str())
                                 : EvalResult.Int64Value;
    slots.Slots[k].Float = EvalResult.FloatValue;
    slots.Slots[k].ValueType = EvalResult.ValueType;
  }
  const std::string rest = StatementArgs;
  StatementArgs = TrimmedIfBlanks(body);
  if (!StatementArgs.empty() && StatementArgs[0] == '!') {
    StatementArgs.erase(0, 1);
    if (Upcalls.RunDefDllBody) Upcalls.RunDefDllBody(call, slots, literal, count);
  } else if (!StatementArgs.empty() && StatementArgs[0] == '*') {
    RaiseError(Err::SixteenBitDll, "");
  } else if (StatementArgs.empty()) {
    // Without this the last argument, or the count, would remain as the result.
    EvalResult.Clear();
  } else {
    // Here the new slots replace the caller's parameters.
    EvalParam(slots, TermRest, EvalMode::Any);
  }
  StatementArgs = rest;
}
