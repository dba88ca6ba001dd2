// INC and DEC (also reached as ADD and SUB): adding a number to, or
// subtracting it from, a simple integer variable in place. Only simple
// variables are searched, newest first across all call frames. A line read
// once runs the same steps from its prepared form (core/inc_dec.h).
#include "core/inc_dec.h"

#include <cstdint>
#include <string>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/entry_points.h"
#include "core/expr/scratch.h"
#include "core/expr/syntax.h"
#include "core/message_table.h"
#include "core/scrambler.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "core/variables.h"

namespace {

// The amount to add, both widths, by the sign of the statement; EvalResult
// holds the amount's value when one was written.
struct TAmount {
  int32_t Int = 1;
  int64_t Quad = 1;
};

TAmount SignedAmount(bool written, int sign) {
  TAmount a;
  if (written) {
    a.Int = EvalResult.IntValue;
    a.Quad = EvalResult.Int64Value;
  }
  if (sign < 0) {
    a.Int = int32_t(0u - uint32_t(a.Int));
    a.Quad = int64_t(0u - uint64_t(a.Quad));
  }
  return a;
}

// Adds the amount to an integer variable; false for a variable of another
// type. Integer sums wrap on overflow.
inline bool AddToIntegerVariable(TVar& var, const TAmount& amount) {
  if (var.TypeChar == TypeChar::Int || var.TypeChar == TypeChar::Long) {
    var.Cell->Int = int32_t(uint32_t(var.Cell->Int) + uint32_t(amount.Int));
    return true;
  }
  if (var.TypeChar == TypeChar::Quad) {
    var.Cell->Quad = int64_t(uint64_t(var.Cell->Quad) + uint64_t(amount.Quad));
    return true;
  }
  return false;
}

// Changes the first integer variable of the name from the live entry newest
// on (the newest of the name, 0 for none). A variable of another type is
// reported, and the search goes on with older variables of the name.
void ChangeVariableFrom(int32_t newest, const std::string& upperName, const TAmount& amount) {
  bool found = false;
  for (int32_t i = newest; i > 0; i = OlderVarOfName(i)) {
    TVar& var = VarTable[size_t(i)];
    found = true;
    if (!var.Cell) continue;
    if (AddToIntegerVariable(var, amount)) {
      StatementHandled = true;
      return;
    }
    RaiseError(Err::IntVarRequired, "");
  }
  // Nothing handled the statement: the executor's fall-backs follow.
  if (!found) RaiseError(Err::VarNotDeclared, upperName);
}

// The name and the amount's text of the argument text, as the executor's
// spelling trims them; false when no amount is written.
bool SplitChangeArgs(const std::string& args, std::string& name, std::string& amountText) {
  name = args;
  amountText.clear();
  const size_t comma = name.find(',');
  if (comma != std::string::npos) {
    amountText.assign(name, comma + 1, std::string::npos);
    name.resize(comma);
  }
  TrimIfBlanks(name);
  TrimIfBlanks(amountText);
  return comma != std::string::npos;
}

// sign is 1 for INC and -1 for DEC.
void ChangeIntegerVariable(TInterpretState& state, int sign) {
  std::string name;
  std::string amountText;
  const bool written = SplitChangeArgs(StatementArgs, name, amountText);
  const std::string upperName = UpcasedVarName(name);
  if (written) {
    StatementArgs = amountText;
    EvalParam(state.Params, TermRest, EvalMode::Any);
  }
  const TAmount amount = SignedAmount(written, sign);
  ChangeVariableFrom(FindVarNewest(ScrambleName(upperName)), upperName, amount);
}

}  // namespace

void StmtInc(TInterpretState& state) { ChangeIntegerVariable(state, 1); }
void StmtDec(TInterpretState& state) { ChangeIntegerVariable(state, -1); }

void PrepareChange(TPreparedChange& c, TPreparedExpression& amount, const std::string& args,
                   int sign, const TExpressionSyntax& syntax) {
  c.Usable = false;
  std::string name;
  c.HasAmount = SplitChangeArgs(args, name, c.AmountText);
  c.Sign = int8_t(sign);
  c.Name = UpcasedVarName(name);
  c.Scrambled = ScrambleName(c.Name);
  c.Lookup = TVarLookup{};
  if (c.HasAmount) {
    PrepareExpression(amount, c.AmountText, syntax);
    if (!amount.Usable) return;
  }
  c.Usable = true;
}

void RunPreparedChange(const TPreparedChange& c, const TPreparedExpression& amountForm,
                       const TParStack& params) {
  if (c.HasAmount) {
    if (EvalPreparedExpression(amountForm, params)) {
      StatementArgs.clear();
    } else {
      StatementArgs = c.AmountText;
      EvalParam(params, TermRest, EvalMode::Any);
    }
  }
  const TAmount amount = SignedAmount(c.HasAmount, c.Sign);
  const int32_t newest = FindVarRemembered(c.Scrambled, c.Lookup);
  if (newest > 0) {
    TVar& var = VarTable[size_t(newest)];
    if (var.Cell && AddToIntegerVariable(var, amount)) {
      StatementHandled = true;
      return;
    }
  }
  // Another type or no variable: the handler's texts for what follows, the
  // rest of the amount's text if one was read, else the argument text, and
  // the last result's texts written as the handler finds them.
  if (c.HasAmount) {
    std::string rest;
    rest.swap(StatementArgs);
    TakeStatementTexts();
    StatementArgs.swap(rest);
  } else {
    TakeStatementTexts();
    WritePendingResultTexts();
  }
  ChangeVariableFrom(newest, c.Name, amount);
}
