// The DT members that build date-time values: SETDATE and SETTIME (from a
// text in the user's locale, or from numbers replacing fields of a base
// value) and SETDATETIME (from all seven fields).
#include <initializer_list>
#include <optional>
#include <string>

#include "builtins/date_time_locale.h"
#include "builtins/date_time_text.h"
#include "builtins/date_time_values.h"
#include "builtins/dt_arguments.h"
#include "core/activation.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/function_families.h"
#include "core/text_helpers.h"

namespace {

bool IsTextValue(const TRPar& value) {
  return value.ValueType == VT_STRING || value.ValueType == VT_WIDESTRING;
}

// A date text may end with one separator character.
std::string WithoutTrailingSeparator(std::string text) {
  text = Trim(text);
  if (!text.empty() && (text.back() == '-' || text.back() == '.' || text.back() == '/'))
    text.pop_back();
  return text;
}

// SETDATE of a text: the date read plus the time of the base.
std::optional<double> DateFromText(const std::string& text, double base) {
  int64_t day = 0;
  const int32_t year = DecodeDateTime(CurrentDateTime()).Year;
  if (!ReadDateText(WithoutTrailingSeparator(text), UserDateTimeLocale(), year, day))
    return std::nullopt;
  return ComposeInCalendar(day, TimeOfDay(base));
}

// SETTIME of a text: the day of the base plus the time read.
std::optional<double> TimeFromText(const std::string& text, double base) {
  double time = 0;
  if (!ReadTimeText(Trim(text), UserDateTimeLocale(), time)) return std::nullopt;
  return ComposeInCalendar(WholeDays(base), time);
}

using TFieldList = std::initializer_list<int32_t TDateTimeParts::*>;

// SETDATE and SETTIME: (text[, base]), or the numbers of `fields` in that
// order followed by an optional base (default 0.0). A first argument that
// is the only one must be a text; otherwise its value decides the form.
void SetFromTextOrFields(TFunctionCall& call, TFieldList fields,
                         std::optional<double> (*fromText)(const std::string&, double)) {
  TDtArguments args(call);
  char end = NextTerminator();
  const TRPar& first = end == ',' ? args.Any(end) : args.TextValue(end);
  if (end != ',' || IsTextValue(first)) {
    const std::string text = first.Text;
    args.SetResult(fromText(text, args.OptionalDateTime(end, 0.0)));
    return;
  }
  TDateTimeParts parts = AllFieldsKept();
  parts.**fields.begin() = TDtArguments::FieldOf(first);
  const auto last = fields.end() - 1;
  for (auto field = fields.begin() + 1; field != last; ++field) parts.**field = args.Field(',');
  end = NextTerminator();
  parts.**last = args.Field(end);
  args.SetResult(RecodeDateTime(args.OptionalDateTime(end, 0.0), parts));
}

}  // namespace

// SETDATE(text[, dt]) or SETDATE(year, month, day[, dt]): the date replaced
// in dt, its time kept.
void FnDtSetDate(TFunctionCall& call) {
  SetFromTextOrFields(call, {&TDateTimeParts::Year, &TDateTimeParts::Month, &TDateTimeParts::Day},
                      DateFromText);
}

// SETTIME(text[, dt]) or SETTIME(hour, minute, second, millisecond[, dt]):
// the time replaced in dt, its day kept.
void FnDtSetTime(TFunctionCall& call) {
  SetFromTextOrFields(call,
                      {&TDateTimeParts::Hour, &TDateTimeParts::Minute, &TDateTimeParts::Second,
                       &TDateTimeParts::Millisecond},
                      TimeFromText);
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
