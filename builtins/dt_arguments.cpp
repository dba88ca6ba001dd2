// Argument reading and date-time results of the DT members.
#include "builtins/dt_arguments.h"

#include "builtins/date_time_values.h"
#include "core/activation.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_results.h"
#include "core/message_table.h"

// Each reader runs the next argument through Read, which leaves the value in the shared EvalResult
// and appends its text to texts_. The typed readers then pick one form of that value; the
// references from TextValue and Any point at EvalResult itself, so a caller must take what it
// needs before reading on. SetResult comes last, because error 299 quotes the texts gathered so
// far, joined as in "2024, 13".
void TDtArguments::Read(char terminator, int mode) {
  EvalParam(call_.Params, terminator, mode);
  if (!texts_.empty()) texts_ += ", ";
  texts_ += EvalResult.Text;
}

double TDtArguments::DateTime(char terminator) {
  Read(terminator, EvalMode::Any);
  return EvalResult.FloatValue;
}

double TDtArguments::CheckedDateTime(char terminator) {
  const double value = DateTime(terminator);
  // The whole day counts: times of 1 January 0001 lie below -693593.0.
  if (WholeDays(value) < MinDateTime) RaiseError(Err::DateBeforeYearOne, "");
  return value;
}

double TDtArguments::OptionalDateTime(char endOfPrevious, double fallback) {
  return endOfPrevious == ',' ? CheckedDateTime(')') : fallback;
}

int64_t TDtArguments::Whole(char terminator) {
  Read(terminator, EvalMode::Any);
  return EvalResult.Int64Value;
}

// Going through uint16_t drops the higher bits and the sign, so 65537 gives 1.
int32_t TDtArguments::FieldOf(const TRPar& value) {
  return static_cast<int32_t>(static_cast<uint16_t>(value.IntValue));
}

int32_t TDtArguments::Field(char terminator) { return FieldOf(Any(terminator)); }

std::string TDtArguments::Text(char terminator) { return TextValue(terminator).Text; }

const TRPar& TDtArguments::TextValue(char terminator) {
  Read(terminator, EvalMode::String);
  return EvalResult;
}

const TRPar& TDtArguments::Any(char terminator) {
  Read(terminator, EvalMode::Any);
  return EvalResult;
}

void TDtArguments::SetResult(const std::optional<double>& value) const {
  if (!value) RaiseError(Err::BadDateTime, texts_);
  SetFloatResult(value.value_or(0.0));
}
