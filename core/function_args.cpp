// Argument readers of the built-in functions: each argument from its
// prepared form when the call has one (core/expr/call_arguments.cpp), else
// from the text, in the form its reader hands on.
#include "core/function_args.h"

#include <utility>

#include "core/activation.h"
#include "core/evaluator.h"
#include "core/function_results.h"
#include "core/value_text.h"
#include "core/values.h"

namespace {

// The next argument into EvalResult: from the prepared form, else from the
// text.
void EvalArgument(TFunctionCall& call, char terminator, int mode, bool numberWanted = false) {
  if (!EvalPreparedCallArgument(call, call.Params, terminator, mode, numberWanted))
    EvalParam(call.Params, terminator, mode);
}

}  // namespace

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
  // The handler uses the text after its later arguments are read: one whose
  // address the program holds is read in place only when none of them can
  // write it (nothing follows, or what follows runs no code).
  TSharedReadScope read(true, terminator == ')' || NextArgumentsQuiet(call));
  EvalArgument(call, terminator, anyValue ? EvalMode::Any : EvalMode::String);
  TRPar& r = EvalResult;
  if (r.Head && r.Text.empty()) {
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
