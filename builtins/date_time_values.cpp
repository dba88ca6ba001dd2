// The calendar of date-time values: day numbers and dates, splitting and
// composing values, moving them in time, ISO weeks and comparisons.
#include "builtins/date_time_values.h"

#include <algorithm>
#include <cmath>

namespace {

// Day 0 (30 December 1899) counted from 1 March of the year 0, the start of
// the 400-year cycles below.
constexpr int64_t DayZeroFromCycleStart = 693899;
// Keeps the conversion to int64_t defined, even for infinities, and the year, at most about 274
// million, within the int32_t of TDateTimeParts.
constexpr double MaxDayMagnitude = 1e11;
// More months than the calendar spans; larger steps always fail.
constexpr int64_t MaxMonthStep = 12 * 10000;

// C++ division rounds toward zero, which would misplace days and months before the origin. Here -1
// by 7 gives -1 with remainder 6.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

double Sanitised(double value) {
  // Must come before the clamp, which would let NaN through to the integer conversion.
  if (std::isnan(value)) return 0;
  return std::clamp(value, -MaxDayMagnitude, MaxDayMagnitude);
}

}  // namespace

bool IsLeapYear(int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int32_t DaysOfMonth(int32_t month, int64_t year) {
  static const int32_t days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The 0 also makes EncodeDay refuse a bad month, since a day from 1 up exceeds it.
  if (month < 1 || month > 12) return 0;
  return days[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

// Years counted from March, so that the leap day ends each year; 400-year
// cycles of 146097 days.
int64_t DayFromCivil(int64_t year, int32_t month, int32_t day) {
  if (month <= 2) --year;
  const int64_t cycle = FloorDiv(year, 400);
  const int64_t yearOfCycle = year - cycle * 400;
  // The term with 153 gives the days before a month counted from March: 0 for March, 31 for April,
  // 61 for May.
  const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t dayOfCycle = yearOfCycle * 365 + yearOfCycle / 4 - yearOfCycle / 100 + dayOfYear;
  // For 1 January 1900 the shifted year is 1899: cycle 4, year 299 of it, day 306 of that year.
  // This makes 584388 + 109513 - 693899 = 2.
  return cycle * 146097 + dayOfCycle - DayZeroFromCycleStart;
}

void CivilFromDay(int64_t dayNumber, int64_t& year, int32_t& month, int32_t& day) {
  const int64_t z = dayNumber + DayZeroFromCycleStart;
  const int64_t cycle = FloorDiv(z, 146097);
  const int64_t dayOfCycle = z - cycle * 146097;
  // Takes out the leap days before dividing by 365. The last term matters on the final day of a
  // cycle: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
  const int64_t yearOfCycle =
      (dayOfCycle - dayOfCycle / 1460 + dayOfCycle / 36524 - dayOfCycle / 146096) / 365;
  const int64_t dayOfYear = dayOfCycle - (365 * yearOfCycle + yearOfCycle / 4 - yearOfCycle / 100);
  // Inverts the month formula of DayFromCivil: day 306 gives 1532 / 153 = 10, which is January of
  // the next calendar year.
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  day = static_cast<int32_t>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  month = static_cast<int32_t>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  year = yearOfCycle + cycle * 400 + (month <= 2 ? 1 : 0);
}

int64_t WholeDays(double value) { return static_cast<int64_t>(std::trunc(Sanitised(value))); }

double TimeOfDay(double value) {
  value = Sanitised(value);
  // The sign is lost here, so -0.5 and 0.5 are both day 0 at 12:00.
  return std::fabs(value - std::trunc(value));
}

void SplitDateTime(double value, int64_t& day, int64_t& msOfDay) {
  day = WholeDays(value);
  // A stored fraction can lie just below its millisecond; cutting instead of rounding would then
  // show one too few.
  msOfDay = std::llround(TimeOfDay(value) * MsPerDay);
  if (msOfDay >= MsPerDay) {
    msOfDay -= MsPerDay;
    // Adding a day is right before day 0 as well, because the time counts forward there too.
    ++day;
  }
}

TDateTimeParts DecodeDateTime(double value) {
  int64_t day, ms;
  SplitDateTime(value, day, ms);
  TDateTimeParts parts;
  int64_t year;
  CivilFromDay(day, year, parts.Month, parts.Day);
  parts.Year = static_cast<int32_t>(year);
  parts.Hour = static_cast<int32_t>(ms / 3600000);
  parts.Minute = static_cast<int32_t>(ms / 60000 % 60);
  parts.Second = static_cast<int32_t>(ms / 1000 % 60);
  parts.Millisecond = static_cast<int32_t>(ms % 1000);
  return parts;
}

double ComposeDateTime(int64_t day, double time) {
  const double whole = static_cast<double>(day);
  // Before day 0 the time moves the number away from zero: day -1 with 0.25 gives -1.25.
  return day >= 0 ? whole + time : whole - time;
}

std::optional<double> ComposeInCalendar(int64_t day, double time) {
  if (day < MinDateTime || day >= EndDateTime) return std::nullopt;
  return ComposeDateTime(day, time);
}

bool EncodeDay(int32_t year, int32_t month, int32_t day, int64_t& dayNumber) {
  if (year < 1 || year > 9999 || day < 1 || day > DaysOfMonth(month, year)) return false;
  dayNumber = DayFromCivil(year, month, day);
  return true;
}

bool EncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t millisecond,
                double& time) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999)
    return false;
  const int64_t ms = ((int64_t(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
  // At most 86399999 ms are divided, so the fraction stays below 1 as ComposeDateTime requires.
  time = static_cast<double>(ms) / MsPerDay;
  return true;
}

std::optional<double> EncodeDateTime(const TDateTimeParts& p) {
  int64_t day;
  double time;
  if (!EncodeDay(p.Year, p.Month, p.Day, day) ||
      !EncodeTime(p.Hour, p.Minute, p.Second, p.Millisecond, time))
    return std::nullopt;
  return ComposeDateTime(day, time);
}

double ToLinear(double value) { return static_cast<double>(WholeDays(value)) + TimeOfDay(value); }

std::optional<double> FromLinear(double linear) {
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(linear >= MinDateTime && linear < EndDateTime)) return std::nullopt;
  // Rounding down keeps the time positive: -0.75 gives day -1 and 0.25, so -1.25.
  const double day = std::floor(linear);
  return ComposeDateTime(static_cast<int64_t>(day), linear - day);
}

int32_t DayOfYear(double value) {
  int64_t day, ms, year;
  int32_t month, dayOfMonth;
  SplitDateTime(value, day, ms);
  CivilFromDay(day, year, month, dayOfMonth);
  return static_cast<int32_t>(day - DayFromCivil(year, 1, 1) + 1);
}

namespace {
// Day 0 was a Saturday: (0 + 5) mod 7 + 1 = 6.
int32_t WeekdayOfDay(int64_t day) { return static_cast<int32_t>(FloorMod(day + 5, 7) + 1); }
}  // namespace

int32_t IsoWeekday(double value) {
  int64_t day, ms;
  SplitDateTime(value, day, ms);
  return WeekdayOfDay(day);
}

// The week belongs to the year of its Thursday.
int32_t IsoWeekOfYear(double value) {
  int64_t day, ms, year;
  int32_t month, dayOfMonth;
  SplitDateTime(value, day, ms);
  // Friday, 1 January 2010 has its Thursday on 31 December 2009, 364 days after that year's start,
  // so it lies in week 53.
  const int64_t thursday = day - WeekdayOfDay(day) + 4;
  CivilFromDay(thursday, year, month, dayOfMonth);
  return static_cast<int32_t>((thursday - DayFromCivil(year, 1, 1)) / 7 + 1);
}

std::optional<double> AddDays(double value, double days) {
  // Plain addition would go wrong before day 0: -1.25 plus 0.5 must give -1.75 (18:00 of the same
  // day), not -0.75.
  return FromLinear(ToLinear(value) + days);
}

std::optional<double> AddMonths(double value, int64_t months) {
  if (months > MaxMonthStep || months < -MaxMonthStep) return std::nullopt;
  const TDateTimeParts p = DecodeDateTime(value);
  // Months count from 0 here so that the division carries into the year: December 2008 plus 2 is
  // 24109, which gives 2009 and month 2.
  const int64_t total = int64_t(p.Year) * 12 + (p.Month - 1) + months;
  const int64_t year = FloorDiv(total, 12);
  if (year < 1 || year > 9999) return std::nullopt;
  const int32_t month = static_cast<int32_t>(FloorMod(total, 12) + 1);
  TDateTimeParts moved = p;
  moved.Year = static_cast<int32_t>(year);
  moved.Month = month;
  moved.Day = std::min(p.Day, DaysOfMonth(month, year));
  // The time passes through whole milliseconds, so any finer part of value is dropped.
  return EncodeDateTime(moved);
}

namespace {
// AllFieldsKept and RecodeDateTime reach the fields only through this table; a field added to
// TDateTimeParts must be listed here too.
constexpr int32_t TDateTimeParts::*const AllFields[] = {
    &TDateTimeParts::Year,   &TDateTimeParts::Month,  &TDateTimeParts::Day,
    &TDateTimeParts::Hour,   &TDateTimeParts::Minute, &TDateTimeParts::Second,
    &TDateTimeParts::Millisecond};
}  // namespace

TDateTimeParts AllFieldsKept() {
  TDateTimeParts kept;
  for (int32_t TDateTimeParts::*field : AllFields) kept.*field = KeepField;
  return kept;
}

std::optional<double> RecodeDateTime(double base, const TDateTimeParts& fields) {
  TDateTimeParts p = DecodeDateTime(base);
  for (int32_t TDateTimeParts::*field : AllFields)
    if (fields.*field != KeepField) p.*field = fields.*field;
  // The check comes after all replacements and nothing is adjusted: 31 January with only the month
  // set to 2 gives an empty result, unlike in AddMonths.
  return EncodeDateTime(p);
}

namespace {
int32_t CompareWithin(double a, double b, double tolerance) {
  const double difference = a - b;
  // Equality within a tolerance does not carry over: of three moments 0.6 ms apart, the neighbours
  // are equal but the outer two are not. Sorting must not rely on it.
  if (std::fabs(difference) < tolerance) return 0;
  return difference < 0 ? -1 : 1;
}
}  // namespace

int32_t CompareMoments(double a, double b) {
  // The linear form is needed for the order before day 0, where -1.25 is earlier than -1.75.
  return CompareWithin(ToLinear(a), ToLinear(b), OneMillisecond);
}

int32_t CompareDays(double a, double b) {
  // The days are cut, not rounded, so a moment 0.4 ms before midnight still counts as the old day
  // here, although DecodeDateTime shows the next.
  const int64_t x = WholeDays(a), y = WholeDays(b);
  return x == y ? 0 : (x < y ? -1 : 1);
}

int32_t CompareTimesOfDay(double a, double b) {
  // Times do not wrap at midnight: one just before 24:00 is greater than 00:00.
  return CompareWithin(TimeOfDay(a), TimeOfDay(b), OneMillisecond);
}

double DaysBetween(double a, double b) { return std::fabs(ToLinear(a) - ToLinear(b)); }
