// EvalParam: one expression off the front of StatementArgs into EvalResult,
// from a prepared form: the statement's item or the running call's argument
// where one is kept, else one read now in the spelling of the running
// executor (ExecutorSyntax: source or coded text). Also the evaluation's
// levels: how deep evaluations nest, the checks on entering one, and the
// marks of abandoned ones.
#include "core/evaluator.h"

#include <deque>

#include "core/error_reporting.h"
#include "core/expr/entry_points.h"
#include "core/expr/items.h"
#include "core/expr/scratch.h"
#include "core/function_args.h"
#include "core/message_table.h"
#include "core/operators.h"
#include "core/procedures.h"
#include "core/stack_room.h"
#include "core/statement_state.h"
#include "core/value_text.h"

TOperandName OperandName;
int32_t EvalNesting = 0;
int32_t AbandonedUpTo = 0;

namespace {

std::deque<EvalScratch> Scratch;

bool IsAbandoned() { return AbandonedUpTo >= EvalNesting; }

void AbandonExpression(const TExpressionSyntax& x) {
  if (x.AbandonsEnclosing) AbandonedUpTo = EvalNesting;
  OperatorTop = OperatorBase;
  StatementArgs.clear();
  EvalResult.Clear();
}

// The room left on the native stack is below the syntax's reserve: the
// evaluation also nests through function handlers and nested executor runs.
bool NativeStackLow(uintptr_t reserve) {
  const uintptr_t bottom = NativeStackBottom();
  if (bottom == 0) return false;
  char probe = 0;
  return reinterpret_cast<uintptr_t>(&probe) < bottom + reserve;
}

// The first operand's missing-argument test (see TakeMissingArgument): the
// argument is missing when nothing is left or the text begins with its
// terminator, which is then taken as the value's delimiter. In coded text a
// sign or an operator at the front is taken before the test: that reading
// is left to the item's reading (see PrepareListItem).
bool TakeMissingFirstArgument(const TExpressionSyntax& x, char t) {
  if (!x.Blanks && !StatementArgs.empty() &&
      (StatementArgs[0] == '-' || StatementArgs[0] == '+' || x.StrayOperatorLength(StatementArgs) > 0))
    return false;
  EvalResult.Clear();
  if (x.Blanks) TrimInPlace(StatementArgs);
  if (!TakeMissingArgument(t)) return false;
  FinishExpression(t, ApplyOperator);
  return true;
}

// An empty list item: it has no value and is the last.
void EvalEmptyItem(int mode) {
  EvalResult.Clear();
  OperandName.clear();
  LastItemFlag = 1;
  if (!ResultFitsMode(EvalResult.ValueType, mode)) RaiseError(Err::WrongParamType, OperandName);
}

}  // namespace

TEvalLevel::TEvalLevel() {
  ++EvalNesting;
  if (AbandonedUpTo >= EvalNesting) AbandonedUpTo = EvalNesting - 1;
}

TEvalLevel::~TEvalLevel() { --EvalNesting; }

bool EvaluationAbandoned() { return IsAbandoned(); }

void AbandonEvaluation() { AbandonExpression(*ExecutorSyntax); }

bool IsDeclarationKeyword(const std::string& keyword) {
  return keyword == "DECLARE" || keyword == "PARAMETERS";
}

EvalScratch& ScratchAt(int32_t level) {
  while (Scratch.size() <= size_t(level)) Scratch.emplace_back();
  return Scratch[size_t(level)];
}

namespace {

bool EvalParamIn(const TParStack& params, char t, int mode, bool textsMayWait) {
  // A handler that read a number argument may have left its texts waiting;
  // whatever this evaluation calls hands its value to EvalParam's reading.
  WritePendingResultTexts();
  BuiltinResultTextsMayWait = false;
  // A form kept for the statement's item or the running call's argument,
  // else one read now.
  bool literal = false;
  if (StatementItems &&
      EvalStatementItem(params, t, mode, literal, textsMayWait) == ItemRun::Ran)
    return literal;
  if (ArgumentCall && EvalNesting == ArgumentCallNesting &&
      EvalRunningCallArgument(params, t, mode, literal))
    return literal;
  if (EvalReadItem(params, t, mode, literal, textsMayWait)) return literal;
  // No room for the form as read (or nothing to read): the evaluation's
  // own checks, then a reading whose nested evaluations each start here.
  const TExpressionSyntax& x = *ExecutorSyntax;
  {
    const TEvalLevel level;
    if (EvalNesting > MaxEvalNesting || NativeStackLow(x.StackReserve)) {
      RaiseError(Err::NestingTooDeep, "");
      AbandonExpression(x);
      return false;
    }
    if (TakeMissingFirstArgument(x, t)) return false;
    if (StatementArgs.empty()) {
      EvalEmptyItem(mode);
      return false;
    }
  }
  return EvalShallowItem(params, t, mode, textsMayWait);
}

}  // namespace

bool EvalParam(const TParStack& params, char t, int mode) {
  const bool literal = EvalParamIn(params, t, mode, false);
  HandValueToReader();
  return literal;
}

bool EvalParamLeavingTexts(const TParStack& params, char t, int mode) {
  const bool literal = EvalParamIn(params, t, mode, true);
  HandValueToReader();
  return literal;
}

bool ResultFitsMode(uint8_t type, int mode) {
  return mode == EvalMode::String       ? (type == VT_STRING || type == VT_WIDESTRING)
         : mode == EvalMode::Reference  ? type == VT_REFERENCE
         : mode == EvalMode::WholeArray ? type == VT_WHOLEARRAY
                                        : !(type >= VT_REFERENCE && type <= 19);
}

bool TakeMissingArgument(char terminator) {
  const char t = terminator;
  if (t == TermListItem ||
      (!StatementArgs.empty() && (t == TermOneOperand || StatementArgs[0] != t)))
    return false;
  RaiseError(Err::TooFewParams, "");
  if (!StatementArgs.empty()) {
    StatementArgs.erase(0, 1);
    EvalResult.Delimiter = t;
  }
  return true;
}

void FinishExpression(char terminator, void (*applyOperator)()) {
  while (OperatorTop > OperatorBase) applyOperator();
  if (StatementArgs == ")" || StatementArgs == "()") StatementArgs.clear();
  if (StatementArgs.empty() && terminator == TermListItem) {
    LastItemFlag = 1;
    if (EvalResult.Delimiter != ',' && EvalResult.Delimiter != ';') EvalResult.Delimiter = ' ';
  }
}

bool EvalBracket(const TParStack& params, const std::string& text, int mode, char terminator) {
  EvalScratch& s = ScratchAt(EvalNesting);
  const int32_t savedBase = OperatorBase;
  OperatorBase = OperatorTop;
  s.BracketArgs.swap(StatementArgs);
  StatementArgs = text;
  const bool literal = EvalParam(params, terminator, mode);
  StatementArgs.swap(s.BracketArgs);
  OperatorBase = savedBase;
  return literal;
}
