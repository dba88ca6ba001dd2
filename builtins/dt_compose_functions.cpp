// The DT members that build date-time values: SETDATE and SETTIME (from a
// text in the user's locale, or from numbers replacing fields of a base
// value) and SETDATETIME (from all seven fields).
#include <string>

#include "builtins/date_time_locale.h"
#include "builtins/date_time_text.h"
#include "builtins/date_time_values.h"
#include "builtins/dt_arguments.h"
#include "core/activation.h"
#include "core/evaluator.h"
#include "core/function_families.h"
#include "core/text_helpers.h"

namespace {

bool IsTextValue(const TRPar& value) {
  return value.ValueType == VT_STRING || value.ValueType == VT_WIDESTRING;
}

// The first argument of SETDATE and SETTIME: the text of the text form, or
// the first field of the numeric form. Returns whether it is a text; `end`
// is the terminator that ended it.
bool ReadFirstArgument(TDtArguments& args, std::string& text, int32_t& field, char& end) {
  end = TDtArguments::EndOfNext();
  if (end != ',') {
    text = args.Text(end);
    return true;
  }
  const TRPar& first = args.Any(end);
  if (IsTextValue(first)) {
    text = first.Text;
    return true;
  }
  field = TDtArguments::FieldOf(first);
  return false;
}

// A date text may end with one separator character.
std::string WithoutTrailingSeparator(std::string text) {
  text = Trim(text);
  if (!text.empty() && (text.back() == '-' || text.back() == '.' || text.back() == '/'))
    text.pop_back();
  return text;
}

int32_t CurrentYear() { return DecodeDateTime(CurrentDateTime()).Year; }

}  // namespace

// SETDATE(text[, dt]) or SETDATE(year, month, day[, dt]): the date replaced
// in dt (default 0.0), its time kept.
void FnDtSetDate(TFunctionCall& call) {
  TDtArguments args(call);
  std::string text;
  char end;
  TDateTimeParts fields = AllFieldsKept();
  if (ReadFirstArgument(args, text, fields.Year, end)) {
    const double base = args.OptionalDateTime(end, 0.0);
    int64_t day = 0;
    const bool read =
        ReadDateText(WithoutTrailingSeparator(text), UserDateTimeLocale(), CurrentYear(), day);
    args.SetResult(read ? ComposeInCalendar(day, TimeOfDay(base)) : std::nullopt);
    return;
  }
  fields.Month = args.Field(',');
  end = TDtArguments::EndOfNext();
  fields.Day = args.Field(end);
  const double base = args.OptionalDateTime(end, 0.0);
  args.SetResult(RecodeDateTime(base, fields));
}

// SETTIME(text[, dt]) or SETTIME(hour, minute, second, millisecond[, dt]):
// the time replaced in dt (default 0.0), its day kept.
void FnDtSetTime(TFunctionCall& call) {
  TDtArguments args(call);
  std::string text;
  char end;
  TDateTimeParts fields = AllFieldsKept();
  if (ReadFirstArgument(args, text, fields.Hour, end)) {
    const double base = args.OptionalDateTime(end, 0.0);
    double time = 0;
    const bool read = ReadTimeText(Trim(text), UserDateTimeLocale(), time);
    args.SetResult(read ? ComposeInCalendar(WholeDays(base), time) : std::nullopt);
    return;
  }
  fields.Minute = args.Field(',');
  fields.Second = args.Field(',');
  end = TDtArguments::EndOfNext();
  fields.Millisecond = args.Field(end);
  const double base = args.OptionalDateTime(end, 0.0);
  args.SetResult(RecodeDateTime(base, fields));
}

// SETDATETIME(year, month, day, hour, minute, second, millisecond)
void FnDtSetDateTime(TFunctionCall& call) {
  TDtArguments args(call);
  TDateTimeParts p;
  p.Year = args.Field(',');
  p.Month = args.Field(',');
  p.Day = args.Field(',');
  p.Hour = args.Field(',');
  p.Minute = args.Field(',');
  p.Second = args.Field(',');
  p.Millisecond = args.Field(')');
  args.SetResult(EncodeDateTime(p));
}
