// Entering a run of a prepared form: the checks before it (room, nesting,
// names found), the value at the top of an evaluation, and the forms a
// statement, a call's argument or a subscript is evaluated from.
#include "core/expr/entry_points.h"

#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/engine.h"
#include "core/expr/form.h"
#include "core/expr/scratch.h"
#include "core/message_table.h"
#include "core/operators.h"
#include "core/short_text_copy.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/values.h"

using namespace PreparedEngine;

const TPreparedExpression* StatementPrepared = nullptr;
const std::string* StatementPreparedArgs = nullptr;
const std::string* StatementPreparedKeyword = nullptr;

namespace PreparedEngine {

bool EvaluateTop(const TPreparedExpression& e, const TParStack& params, int mode) {
  EvaluationParams = &params;
  EvalResult.Clear();
  if (e.General || mode != EvalMode::Any || !e.Marks.TakesShortcuts) {
    // One evaluation level deeper: calls made from here, and shared reads
    // of string variables, see that level.
    // Numbers alone depend on no level.
    const TEvalLevel level;
    return EvaluateWhole(e, mode);
  }
  // The texts of the value wait until something may read them; a negated
  // single operand keeps its own text, written now.
  if (e.Operands.size() == 1 && e.Operands[0].Negate) {
    Evaluate(e, Forms::FullWithText);
  } else {
    Evaluate(e, Forms::Full);
    EvalResultTextsPending =
        e.Operands.size() == 1 ? PendingTexts::Normalised : PendingTexts::AfterOperator;
  }
  EvalResult.Delimiter = e.LastDelimiter;
  OperandName.Keep(KeptLastName(e));
  return true;
}

}  // namespace PreparedEngine

bool EvalPreparedSubscripts(const TPreparedOperand& op, const TParStack& params,
                            std::string& name, TArrInfo& info) {
  for (const TPreparedExpression& part : op.Parts)
    if (!ReadyToEvaluate(part) || !EnterPreparedEvaluation(part.Depth + 1)) return false;
  const char delimiter = EvalResult.Delimiter;
  ResetArrayInfo(info);
  const TParStack* const outer = EvaluationParams;
  EvaluationParams = &params;
  for (const TPreparedExpression& part : op.Parts) {
    if (!EvaluateOnItsOwn(part)) {
      // An abandoned evaluation: nothing more is read.
      EvalResult.Clear();
      AddSubscriptValue(info);
      break;
    }
    AddSubscriptValue(info);
  }
  EvaluationParams = outer;
  EvalResult.Delimiter = delimiter;
  // Cut back to the array's name as ParseIndex cuts it.
  name.resize(name.find('['));
  if (ExecutorSyntax->Blanks) TrimInPlace(name);
  return true;
}

bool EvalPreparedIndexes(const TPreparedOperand& op, const TParStack& params, TArrInfo& info) {
  for (const TPreparedExpression& part : op.Parts)
    if (!ReadyToEvaluate(part) || !EnterPreparedEvaluation(part.Depth + 1)) return false;
  const char delimiter = EvalResult.Delimiter;
  ResetArrayInfo(info);
  const TParStack* const outer = EvaluationParams;
  for (const TPreparedExpression& part : op.Parts) {
    EvaluationParams = &params;
    if (part.General) {
      if (!EvaluateOnItsOwn(part)) {
        EvalResult.Clear();
        AddSubscriptValue(info);
        break;
      }
      AddSubscriptValue(info);
      continue;
    }
    // A number, as evaluating the rest of a statement leaves it.
    EvaluateTop(part, params);
    const int32_t n = ++info.IndexCount;
    if (n == 1) info.Index1 = EvalResult.IntValue;
    else if (n == 2) info.Index2 = EvalResult.IntValue;
    else if (n == 3) info.Index3 = EvalResult.IntValue;
  }
  EvaluationParams = outer;
  EvalResult.Delimiter = delimiter;
  return true;
}

const TPreparedOperand* MemberSubscripts = nullptr;

bool EvalMemberSubscripts(const TParStack& params, std::string& name, TArrInfo& info) {
  if (const TSubscriptsRead* read = MemberSubscriptsRead) {
    MemberSubscriptsRead = nullptr;
    TakeSubscriptsRead(*read, name, info);
    return true;
  }
  const TPreparedOperand* op = MemberSubscripts;
  if (!op) return false;
  // One reading: what the subscripts' evaluation reads in turn is its own.
  MemberSubscripts = nullptr;
  // The subscripts are those of the reference's element.
  const size_t object = op->Text.find("].") + 1;
  if (name.size() != object || op->Text.compare(0, object, name) != 0) return false;
  return EvalPreparedSubscripts(*op, params, name, info);
}

bool EvalPreparedExpression(const TPreparedExpression& e, const TParStack& params) {
  if (!ReadyToEvaluate(e)) return false;
  EvaluateTop(e, params);
  return true;
}

bool EvalPreparedExpressionInMode(const TPreparedExpression& e, const TParStack& params, int mode,
                                  bool* abandoned) {
  if (!ReadyToEvaluate(e)) return false;
  const bool goesOn = EvaluateTop(e, params, mode);
  if (abandoned) *abandoned = !goesOn;
  return true;
}

void EvalShallowExpression(const TPreparedExpression& e, const TParStack& params, int mode,
                           bool* abandoned) {
  // Waiting entries of an enclosing evaluation stay below this one's.
  const int32_t savedBase = OperatorBase;
  OperatorBase = OperatorTop;
  const bool goesOn = EvaluateTop(e, params, mode);
  OperatorBase = savedBase;
  if (abandoned) *abandoned = !goesOn;
}

bool EvalPreparedArgument(const TPreparedOperand& call, size_t& next, const TParStack& params,
                          char terminator, int mode, bool numberWanted) {
  const size_t count = call.Arguments.size();
  const std::string& list = call.ArgumentList;
  // The argument StatementArgs begins with; where blanks may stand, the
  // evaluator reads past them before it (a handler that skips an argument
  // leaves them).
  const size_t blanks = SkipBlanksIfBlanks(StatementArgs);
  const size_t length = StatementArgs.size() - blanks;
  if (length > list.size()) return false;
  const size_t start = list.size() - length;
  size_t i = next;
  while (i < count && call.ArgumentStarts[i] < start) ++i;
  if (i >= count || call.ArgumentStarts[i] != start ||
      !SameShortBytes(StatementArgs.data() + blanks, list.data() + start, length))
    return false;
  if (!EvalPreparedArgumentAt(call, i, params, terminator, mode, numberWanted)) return false;
  next = i + 1;
  // The terminator is taken off with the argument; the last one's ")" was
  // never in the text.
  if (next == count) {
    StatementArgs.clear();
  } else {
    const size_t after = call.ArgumentStarts[next];
    CopyShortText(StatementArgs, call.ArgumentList.data() + after, call.ArgumentList.size() - after);
  }
  return true;
}

bool EvalPreparedArgumentAt(const TPreparedOperand& call, size_t i, const TParStack& params,
                            char terminator, int mode, bool numberWanted) {
  const bool last = i + 1 == call.Arguments.size();
  if (terminator != (last ? ')' : ',')) return false;
  const TPreparedExpression& argument = call.Arguments[i];
  if (!EvalPreparedExpressionInMode(argument, params, mode)) return false;
  if (!numberWanted) WritePendingResultTexts();
  if (!last) EvalResult.Delimiter = ',';
  else if (!argument.EndsInCall) EvalResult.Delimiter = ')';
  return true;
}

bool PreparedExpressionReady(const TPreparedExpression& e) { return ReadyToEvaluate(e); }

void EvalReadyExpression(const TPreparedExpression& e, const TParStack& params) {
  EvaluateTop(e, params);
}

void TakeStatementTexts() {
  if (StatementPreparedArgs) StatementArgs.assign(*StatementPreparedArgs);
  if (StatementPreparedKeyword) StatementKeyword.assign(*StatementPreparedKeyword);
  StatementPreparedArgs = nullptr;
  StatementPreparedKeyword = nullptr;
}

bool EvalStatementCondition(const TParStack& params) {
  EvalStatementValue(params);
  return EvalResult.IntValue != 0;
}

void EvalStatementValue(const TParStack& params) {
  // Taken at once: the statement may run others before it is done.
  const TPreparedExpression* prepared = StatementPrepared;
  StatementPrepared = nullptr;
  if (prepared && EvalPreparedExpression(*prepared, params)) {
    StatementArgs.clear();
  } else {
    TakeStatementTexts();
    EvalParam(params, TermRest, EvalMode::Any);
  }
}
