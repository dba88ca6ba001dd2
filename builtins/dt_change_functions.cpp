// The DT members that change one field of a date-time (SETYEAR ..
// SETMILLISEC) or move it by whole units (INCYEAR .. INCSEC); each gives 0.0
// with error 299 when the result is no date and time.
#include <algorithm>

#include "builtins/date_time_values.h"
#include "builtins/dt_arguments.h"
#include "core/activation.h"
#include "core/function_families.h"

namespace {

// More years than the calendar spans; larger steps fail all the same.
constexpr int64_t MaxYearStep = 10001;

// (dt, n): dt with one field replaced by n (65535 keeps it).
void SetField(TFunctionCall& call, int32_t TDateTimeParts::*field) {
  TDtArguments args(call);
  const double base = args.DateTime(',');
  TDateTimeParts fields = AllFieldsKept();
  fields.*field = args.Field(')');
  args.SetResult(RecodeDateTime(base, fields));
}

// (dt, n): dt moved by n units of unitDays.
void AddUnits(TFunctionCall& call, double unitDays) {
  TDtArguments args(call);
  const double base = args.DateTime(',');
  const int64_t count = args.Whole(')');
  args.SetResult(AddDays(base, static_cast<double>(count) * unitDays));
}

// (dt, n): dt moved by n calendar months, each n counting `months`.
void AddCalendarMonths(TFunctionCall& call, int64_t months) {
  TDtArguments args(call);
  const double base = args.DateTime(',');
  const int64_t count = std::clamp(args.Whole(')'), -MaxYearStep * 12, MaxYearStep * 12);
  args.SetResult(AddMonths(base, count * months));
}

}  // namespace

void FnDtSetYear(TFunctionCall& call) { SetField(call, &TDateTimeParts::Year); }
void FnDtSetMonth(TFunctionCall& call) { SetField(call, &TDateTimeParts::Month); }
void FnDtSetDay(TFunctionCall& call) { SetField(call, &TDateTimeParts::Day); }
void FnDtSetHour(TFunctionCall& call) { SetField(call, &TDateTimeParts::Hour); }
void FnDtSetMin(TFunctionCall& call) { SetField(call, &TDateTimeParts::Minute); }
void FnDtSetSec(TFunctionCall& call) { SetField(call, &TDateTimeParts::Second); }
void FnDtSetMillisec(TFunctionCall& call) { SetField(call, &TDateTimeParts::Millisecond); }

void FnDtIncYear(TFunctionCall& call) { AddCalendarMonths(call, 12); }
void FnDtIncMonth(TFunctionCall& call) { AddCalendarMonths(call, 1); }
void FnDtIncDay(TFunctionCall& call) { AddUnits(call, 1.0); }
void FnDtIncHour(TFunctionCall& call) { AddUnits(call, 1.0 / 24); }
void FnDtIncMin(TFunctionCall& call) { AddUnits(call, 1.0 / 1440); }
void FnDtIncSec(TFunctionCall& call) { AddUnits(call, 1.0 / 86400); }
