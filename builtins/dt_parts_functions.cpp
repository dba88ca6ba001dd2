// The DT members that read a date-time: its fields (GETYEAR .. GETMILLISEC),
// day of the year, ISO weekday and week, leap year, and the comparisons and
// the distance of two values.
#include "builtins/date_time_values.h"
#include "builtins/dt_arguments.h"
#include "core/activation.h"
#include "core/function_families.h"
#include "core/function_results.h"

namespace {

// A member of one date-time argument with a whole-number result.
void ReadOne(TFunctionCall& call, int32_t (*part)(double)) {
  TDtArguments args(call);
  SetIntResult(part(args.DateTime(')')));
}

// A member that gives one field of its date-time argument.
void ReadField(TFunctionCall& call, int32_t TDateTimeParts::*field) {
  TDtArguments args(call);
  SetIntResult(DecodeDateTime(args.DateTime(')')).*field);
}

// A member of two date-time arguments with a whole-number result.
void ReadTwo(TFunctionCall& call, int32_t (*compare)(double, double)) {
  TDtArguments args(call);
  const double first = args.DateTime(',');
  SetIntResult(compare(first, args.DateTime(')')));
}

}  // namespace

void FnDtGetYear(TFunctionCall& call) { ReadField(call, &TDateTimeParts::Year); }
void FnDtGetMonth(TFunctionCall& call) { ReadField(call, &TDateTimeParts::Month); }
void FnDtGetDay(TFunctionCall& call) { ReadField(call, &TDateTimeParts::Day); }
void FnDtGetHour(TFunctionCall& call) { ReadField(call, &TDateTimeParts::Hour); }
void FnDtGetMin(TFunctionCall& call) { ReadField(call, &TDateTimeParts::Minute); }
void FnDtGetSec(TFunctionCall& call) { ReadField(call, &TDateTimeParts::Second); }
void FnDtGetMillisec(TFunctionCall& call) { ReadField(call, &TDateTimeParts::Millisecond); }
void FnDtGetDoy(TFunctionCall& call) { ReadOne(call, DayOfYear); }
void FnDtGetDow(TFunctionCall& call) { ReadOne(call, IsoWeekday); }
void FnDtGetWoy(TFunctionCall& call) { ReadOne(call, IsoWeekOfYear); }
void FnDtIsLeapYear(TFunctionCall& call) {
  ReadOne(call, [](double v) { return IsLeapYear(DecodeDateTime(v).Year) ? 1 : 0; });
}

void FnDtCompareDate(TFunctionCall& call) { ReadTwo(call, CompareDays); }
void FnDtCompareTime(TFunctionCall& call) { ReadTwo(call, CompareTimesOfDay); }
void FnDtCompare(TFunctionCall& call) { ReadTwo(call, CompareMoments); }

// DAYSBETWEEN(dt1, dt2): the distance in days as a float, fractions included.
void FnDtDaysBetween(TFunctionCall& call) {
  TDtArguments args(call);
  const double first = args.DateTime(',');
  SetFloatResult(DaysBetween(first, args.DateTime(')')));
}
