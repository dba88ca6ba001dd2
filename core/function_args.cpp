// Argument readers of the built-in functions.
#include "core/function_args.h"

#include <utility>

#include "core/activation.h"
#include "core/evaluator.h"
#include "core/expr/entry_points.h"
#include "core/expr/form.h"
#include "core/function_results.h"
#include "core/operators.h"
#include "core/short_text_copy.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/value_text.h"
#include "core/values.h"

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

namespace {

// The call's next argument into EvalResult from its prepared form when
// that form can stand for the text (see EvalPreparedArgument); an argument
// it cannot read is read from the text, and the arguments after it are
// known again by where they begin. numberWanted: the reader hands on only
// the number forms, whose texts may then wait.
bool EvalPreparedCallArgument(TFunctionCall& call, const TParStack& params, char terminator,
                              int mode, bool numberWanted) {
  if (call.ByPlace) {
    if (EvalArgumentByPlace(call, params, terminator, mode, numberWanted)) return true;
    // Read from the text from here on, as if it had been all along.
    CatchUpArgumentText(call);
  }
  return call.Prepared && EvalPreparedArgument(*call.Prepared, call.NextArgument, params,
                                               terminator, mode, numberWanted);
}

// The next argument into EvalResult: from the prepared form, else from the
// text.
void EvalArgument(TFunctionCall& call, char terminator, int mode, bool numberWanted = false) {
  if (!EvalPreparedCallArgument(call, call.Params, terminator, mode, numberWanted))
    EvalParam(call.Params, terminator, mode);
}

}  // namespace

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

char NextTerminator() { return MoreArguments() ? ',' : ')'; }

int32_t ReadIntArg(TFunctionCall& call, char terminator) {
  EvalArgument(call, terminator, EvalMode::Any, true);
  return EvalResult.IntValue;
}

int64_t ReadInt64Arg(TFunctionCall& call, char terminator) {
  EvalArgument(call, terminator, EvalMode::Any, true);
  return EvalResult.Int64Value;
}

double ReadFloatArg(TFunctionCall& call, char terminator) {
  EvalArgument(call, terminator, EvalMode::Any, true);
  return EvalResult.FloatValue;
}

std::string ReadStringArg(TFunctionCall& call, char terminator, bool raw) {
  EvalArgument(call, terminator, raw ? EvalMode::RawString : EvalMode::String);
  return std::move(EvalResult.Text);
}

void ReadTextArg(TFunctionCall& call, char terminator, TTextArg& out, bool anyValue) {
  out.share_.Reset();
  EvalArgument(call, terminator, anyValue ? EvalMode::Any : EvalMode::String);
  out.Wide = EvalResult.ValueType == VT_WIDESTRING;
  out.wideStale_ = EvalResult.WideStale && !out.Wide;
  out.derived_ = IsWideDerived(EvalResult.WideStale, EvalResult.ValueType);
  // The result record is overwritten by the next evaluation: its texts are
  // taken over rather than copied.
  out.Text.swap(EvalResult.Text);
  out.WideText.swap(EvalResult.WideText);
}

namespace {

// Whether reading the call's arguments after the one just read may run
// program code, which could write a text whose address the program holds.
bool LaterArgumentsMayRunCode(const TFunctionCall& call) {
  if (!MoreArguments()) return false;
  if (!call.Prepared) return true;
  const auto& arguments = call.Prepared->Arguments;
  for (size_t i = call.NextArgument; i < arguments.size(); ++i)
    if (!RunsNoCode(arguments[i])) return true;
  return false;
}

}  // namespace

size_t ReadTextLength(TFunctionCall& call, char terminator) {
  TSharedReadScope read(true, true);
  EvalArgument(call, terminator, EvalMode::Any);
  const size_t length = EvalResult.Head.size() + EvalResult.Text.size();
  EvalResult.Head.Reset();
  return length;
}

void BorrowTextArg(TFunctionCall& call, char terminator, TTextArg& out, bool anyValue) {
  out.share_.Reset();
  out.Text.clear();
  TSharedReadScope read(true, true);
  EvalArgument(call, terminator, anyValue ? EvalMode::Any : EvalMode::String);
  TRPar& r = EvalResult;
  if (r.Head && r.Text.empty() && !(r.Head.Pinned() && LaterArgumentsMayRunCode(call))) {
    // The argument is the variable's text as it stands: share it.
    out.share_ = std::move(r.Head);
    out.Wide = false;
    out.wideStale_ = true;
    out.derived_ = true;
    return;
  }
  MakeWhole(r);
  out.Wide = r.ValueType == VT_WIDESTRING;
  out.wideStale_ = r.WideStale && !out.Wide;
  out.derived_ = IsWideDerived(r.WideStale, r.ValueType);
  out.Text.swap(r.Text);
  out.WideText.swap(r.WideText);
}

const std::wstring& TTextArg::WideForm() {
  if (wideStale_ && !Wide) {
    if (share_) AnsiToWide(share_.Text(), WideText);
    else AnsiToWide(Text, WideText);
  }
  wideStale_ = false;
  return WideText;
}

void SetTextArgResult(TTextArg& text) {
  if (text.Borrowed()) {
    SetTextViewResult(text.Ansi());
    return;
  }
  EvalResult.Clear();
  if (text.Wide) {
    EvalResult.WideText.swap(text.WideText);
    EvalResult.ValueType = VT_WIDESTRING;
  } else {
    EvalResult.Text.swap(text.Text);
    EvalResult.ValueType = VT_STRING;
  }
  NormalizeResultInPlace(EvalResult);
}

void SetTextViewResult(std::string_view text) {
  EvalResult.Clear();
  EvalResult.Text.assign(text);
  EvalResult.ValueType = VT_STRING;
  NormalizeResultInPlace(EvalResult);
}
