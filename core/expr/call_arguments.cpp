// Where a built-in call's next argument comes from when the call was made
// from a prepared expression: the argument's prepared form, taken by its
// place in the list or where StatementArgs begins, and the argument text a
// call reading by place has not read yet. The readers of core/function_args.h
// use these and know nothing of the form.
#include "core/activation.h"
#include "core/evaluator.h"
#include "core/expr/entry_points.h"
#include "core/expr/form.h"
#include "core/expr/syntax.h"
#include "core/function_args.h"
#include "core/short_text_copy.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/value_text.h"

TFunctionCall* ArgumentCall = nullptr;
int32_t ArgumentCallNesting = 0;

namespace {

// The running handler's call when it reads its arguments by place.
TFunctionCall* CallReadingByPlace() {
  TFunctionCall* call = ArgumentCall;
  return call && call->ByPlace && EvalNesting == ArgumentCallNesting ? call : nullptr;
}

// The call's next argument by its place, as EvalPreparedArgument takes it
// from the text. False, having done nothing, where that would not take it.
bool EvalArgumentByPlace(TFunctionCall& call, const TParStack& params, char terminator, int mode,
                         bool numberWanted) {
  const size_t i = call.NextArgument;
  if (i >= call.Prepared->Arguments.size() ||
      !EvalPreparedArgumentAt(*call.Prepared, i, params, terminator, mode, numberWanted))
    return false;
  call.NextArgument = i + 1;
  return true;
}

}  // namespace

void CatchUpArgumentText(TFunctionCall& call) {
  call.ByPlace = false;
  const TPreparedOperand& prepared = *call.Prepared;
  const size_t next = call.NextArgument;
  if (next == 0) {
    CopyShortText(StatementArgs, prepared.Text);
  } else if (next < prepared.Arguments.size()) {
    const size_t at = prepared.ArgumentStarts[next];
    CopyShortText(StatementArgs, prepared.ArgumentList.data() + at,
                  prepared.ArgumentList.size() - at);
  } else {
    StatementArgs.clear();
  }
}

bool MoreArguments() {
  if (const TFunctionCall* call = CallReadingByPlace())
    return call->NextArgument + 1 < call->Prepared->Arguments.size();
  return PosTopLevel(',', StatementArgs) > 0;
}

bool NextArgumentsQuiet(const TFunctionCall& call) {
  if (!call.Prepared) return false;
  // The marks count the arguments no code follows from the last one back.
  const size_t quiet = call.Prepared->Marks.QuietArguments;
  return quiet > 0 && call.NextArgument + quiet >= call.Prepared->Arguments.size();
}

bool EvalPreparedCallArgument(TFunctionCall& call, const TParStack& params, char terminator,
                              int mode, bool numberWanted) {
  if (call.ByPlace) {
    if (EvalArgumentByPlace(call, params, terminator, mode, numberWanted)) {
      HandValueToReader();
      return true;
    }
    // Read from the text from here on, as if it had been all along.
    CatchUpArgumentText(call);
  }
  if (!call.Prepared || !EvalPreparedArgument(*call.Prepared, call.NextArgument, params,
                                              terminator, mode, numberWanted))
    return false;
  HandValueToReader();
  return true;
}

bool EvalRunningCallArgument(const TParStack& params, char t, int mode, bool& literal) {
  TFunctionCall& call = *ArgumentCall;
  if (!EvalPreparedCallArgument(call, params, t, mode, false)) return false;
  // EvalParam tells whether the first operand was a string literal, or in
  // coded text the last one.
  const TPreparedExpression& argument = call.Prepared->Arguments[call.NextArgument - 1];
  const TPreparedOperand& told =
      ExecutorSyntax->LiteralOfLast ? argument.Operands.back() : argument.Operands.front();
  literal = told.Kind == PreparedOperandKind::Text;
  return true;
}
