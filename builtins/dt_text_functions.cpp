// The DT members that give texts: GETDATE and GETTIME (a text by mode) and
// DATETIMESTR (a format of the program's own), of a date-time or of now,
// in the user's locale.
#include <string>

#include "builtins/date_layer.h"
#include "builtins/date_time_locale.h"
#include "builtins/date_time_text.h"
#include "builtins/dt_arguments.h"
#include "core/activation.h"
#include "core/function_args.h"
#include "core/function_families.h"
#include "core/function_results.h"
#include "core/text_helpers.h"

namespace {

std::string DateText(int64_t mode, double value) {
  const char* format = "dd/mm/yyyy";
  switch (mode) {
    case 1: format = "dd. mmmm yyyy"; break;
    case 2: format = "dddd\", der\" dd. mmmm yyyy"; break;
    case 3: format = "yyyymmdd"; break;
    case 4: return GetIntlDateOrder();
    case 5: return MailDateText(value, ZoneOffsetMinutes(value));
    case 6: format = "dd/mm/yyyy hh:nn:ss"; break;
    default: break;
  }
  return FormatDateTimeText(format, value, UserDateTimeLocale());
}

const char* TimeFormat(int64_t mode) {
  switch (mode) {
    case 1: return "ss.zzz";
    case 2: return "hh:nn:ss";
    default: return "hh:nn";
  }
}

}  // namespace

// GETDATE(mode[, dt])
void FnDtGetDate(TFunctionCall& call) {
  TDtArguments args(call);
  const char end = NextTerminator();
  const int64_t mode = args.Whole(end);
  SetTextResult(DateText(mode, args.OptionalDateTime(end, CurrentDateTime())));
}

// GETTIME(mode[, dt])
void FnDtGetTime(TFunctionCall& call) {
  TDtArguments args(call);
  const char end = NextTerminator();
  const int64_t mode = args.Whole(end);
  const double value = args.OptionalDateTime(end, CurrentDateTime());
  SetTextResult(FormatDateTimeText(TimeFormat(mode), value, UserDateTimeLocale()));
}

// DATETIMESTR(format[, dt]): single quotes in the format count as double.
void FnDtDateTimeStr(TFunctionCall& call) {
  TDtArguments args(call);
  const char end = NextTerminator();
  const std::string format = ReplaceAll(args.Text(end), "'", "\"");
  const double value = args.OptionalDateTime(end, CurrentDateTime());
  SetTextResult(FormatDateTimeText(format, value, UserDateTimeLocale()));
}
