// INC and DEC (also reached as ADD and SUB): adding a number to, or
// subtracting it from, a simple integer variable in place. Only simple
// variables are searched, newest first across all call frames.
#include <cstdint>
#include <string>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/scratch.h"
#include "core/expr/syntax.h"
#include "core/message_table.h"
#include "core/scrambler.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "core/variables.h"

namespace {

// sign is 1 for INC and -1 for DEC. Integer sums wrap on overflow.
void ChangeIntegerVariable(TInterpretState& state, int sign) {
  std::string name = StatementArgs;
  std::string amountText;
  const size_t comma = name.find(',');
  if (comma != std::string::npos) {
    amountText.assign(name, comma + 1, std::string::npos);
    name.resize(comma);
  }
  TrimIfBlanks(name);
  TrimIfBlanks(amountText);
  const std::string upperName = UpcasedVarName(name);
  const std::string key = ScrambleName(upperName);

  int32_t amount32 = 1;
  int64_t amount64 = 1;
  if (comma != std::string::npos) {
    StatementArgs = amountText;
    EvalParam(state.Params, TermRest, EvalMode::Any);
    amount32 = EvalResult.IntValue;
    amount64 = EvalResult.Int64Value;
  }
  if (sign < 0) {
    amount32 = int32_t(0u - uint32_t(amount32));
    amount64 = int64_t(0u - uint64_t(amount64));
  }

  // A variable of another type is reported, and the search goes on with
  // older variables of the name.
  bool found = false;
  for (int32_t i = FindVarNewest(key); i > 0; i = OlderVarOfName(i)) {
    TVar& var = VarTable[size_t(i)];
    found = true;
    if (!var.Cell) continue;
    if (var.TypeChar == TypeChar::Int || var.TypeChar == TypeChar::Long) {
      var.Cell->Int = int32_t(uint32_t(var.Cell->Int) + uint32_t(amount32));
      StatementHandled = true;
      return;
    }
    if (var.TypeChar == TypeChar::Quad) {
      var.Cell->Quad = int64_t(uint64_t(var.Cell->Quad) + uint64_t(amount64));
      StatementHandled = true;
      return;
    }
    RaiseError(Err::IntVarRequired, "");
  }
  // Nothing handled the statement: the executor's fall-backs follow.
  if (!found) RaiseError(Err::VarNotDeclared, upperName);
}

}  // namespace

void StmtInc(TInterpretState& state) { ChangeIntegerVariable(state, 1); }
void StmtDec(TInterpretState& state) { ChangeIntegerVariable(state, -1); }
