// Argument readers of the built-in functions.
#include "core/function_args.h"

#include <utility>

#include "core/activation.h"
#include "core/evaluator.h"
#include "core/function_results.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/values.h"

bool MoreArguments() { return PosTopLevel(',', StatementArgs) > 0; }

char NextTerminator() { return MoreArguments() ? ',' : ')'; }

int32_t ReadIntArg(TFunctionCall& call, char terminator) {
  EvalParam(call.Params, terminator, EvalMode::Any);
  return EvalResult.IntValue;
}

int64_t ReadInt64Arg(TFunctionCall& call, char terminator) {
  EvalParam(call.Params, terminator, EvalMode::Any);
  return EvalResult.Int64Value;
}

double ReadFloatArg(TFunctionCall& call, char terminator) {
  EvalParam(call.Params, terminator, EvalMode::Any);
  return EvalResult.FloatValue;
}

std::string ReadStringArg(TFunctionCall& call, char terminator, bool raw) {
  EvalParam(call.Params, terminator, raw ? EvalMode::RawString : EvalMode::String);
  return std::move(EvalResult.Text);
}

void ReadTextArg(TFunctionCall& call, char terminator, TTextArg& out, bool anyValue) {
  EvalParam(call.Params, terminator, anyValue ? EvalMode::Any : EvalMode::String);
  out.Wide = EvalResult.ValueType == VT_WIDESTRING;
  // The result record is overwritten by the next evaluation: its texts are
  // taken over rather than copied.
  out.Text.swap(EvalResult.Text);
  out.WideText.swap(EvalResult.WideText);
}

void SetTextArgResult(const TTextArg& text) {
  if (text.Wide) SetWideTextResult(text.WideText);
  else SetTextResult(text.Text);
}
