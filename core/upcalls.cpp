// The table of calls up the layers and the evaluator's fallbacks.
#include "core/upcalls.h"

#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/number_base.h"

TUpcalls Upcalls;

void DefaultCallFunction(const TParStack&, const std::string& name) {
  RaiseError(Err::UnknownFunction, name);
}

void DefaultGetSystemVar(const TParStack&) {
  TRPar& r = EvalResult;
  r.IntValue = 0;
  r.Int64Value = 0;
  r.FloatValue = 0;
  r.SingleValue = 0;
  const char first = r.Text.empty() ? ' ' : r.Text[0];
  const int base = first == '$' ? 16 : first == '&' ? 8 : first == '%' ? 2 : 0;
  int error = 1;
  int64_t number = 0;
  if (base != 0) number = StrToIntBase(std::string_view(r.Text).substr(1), base, error);
  if (error != 0) {
    RaiseError(Err::UnknownSystemVar, r.Text);
    return;
  }
  r.Int64Value = number;
  IntToText(number, r.Text);
  r.ValueType = VT_INT64;
  r.IntValue = static_cast<int32_t>(static_cast<uint32_t>(number));
  r.FloatValue = static_cast<double>(number);
  r.SingleValue = DoubleToSingle(r.FloatValue);
}
