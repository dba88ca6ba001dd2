// Date-time values and their calendar: a double whose whole part counts the
// days since 30 December 1899 (day 0) and whose fraction is the time of day,
// on the proleptic Gregorian calendar with ISO 8601 weeks. Pure functions:
// no clock, no locale, no errors (a value the calendar cannot give comes
// back empty).
//
// Before day 0 the fraction keeps its sign with the whole part but counts
// forward all the same: -1.25 is 29 December 1899, 06:00. The calendar
// works on the "linear" form (days since day 0 with the time always counted
// forward, -0.75 for that moment) wherever it moves a value in time.
#pragma once
#include <cstdint>
#include <optional>

// 1 January 0001, the earliest value the calendar accepts.
constexpr double MinDateTime = -693593.0;
// The day after 31 December 9999: values must stay below it.
constexpr double EndDateTime = 2958466.0;
constexpr int64_t MsPerDay = 86400000;
constexpr double OneMillisecond = 1.0 / MsPerDay;

// The value 65535 (or -1 in its 16 bits) of a field to be replaced: keep the
// field of the base value.
constexpr int32_t KeepField = 65535;

struct TDateTimeParts {
  int32_t Year = 1899;
  int32_t Month = 12;
  int32_t Day = 30;
  int32_t Hour = 0;
  int32_t Minute = 0;
  int32_t Second = 0;
  int32_t Millisecond = 0;
};

bool IsLeapYear(int64_t year);
int32_t DaysOfMonth(int32_t month, int64_t year);  // 0 outside 1..12

// Day numbers (days since day 0) and calendar dates, any year.
int64_t DayFromCivil(int64_t year, int32_t month, int32_t day);
void CivilFromDay(int64_t dayNumber, int64_t& year, int32_t& month, int32_t& day);

// The day (whole part, toward zero) and the time of day in whole
// milliseconds (the fraction's magnitude, rounded; a time that rounds to a
// full day moves to 00:00 of the next day). NaN reads as 0; magnitudes
// beyond 1e11 days are cut there.
void SplitDateTime(double value, int64_t& day, int64_t& msOfDay);
TDateTimeParts DecodeDateTime(double value);

// The value of a day and a time fraction (0 <= time < 1) in the sign
// convention above.
double ComposeDateTime(int64_t day, double time);
// The same, empty when the day lies outside 1 January 0001 to 31 December
// 9999.
std::optional<double> ComposeInCalendar(int64_t day, double time);
// The value of the fields; empty for a field outside the calendar (years
// 1..9999, hour 0..23, minute and second 0..59, millisecond 0..999).
std::optional<double> EncodeDateTime(const TDateTimeParts& parts);
// Its two halves: the day number and the time fraction; false for a field
// outside the calendar.
bool EncodeDay(int32_t year, int32_t month, int32_t day, int64_t& dayNumber);
bool EncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t millisecond,
                double& time);

// The day and the time fraction as the whole and fractional parts (toward
// zero) give them, unrounded.
int64_t WholeDays(double value);
double TimeOfDay(double value);

// The linear form and back; FromLinear gives nothing outside 1 January
// 0001 to 31 December 9999.
double ToLinear(double value);
std::optional<double> FromLinear(double linear);

int32_t DayOfYear(double value);      // 1..366
int32_t IsoWeekday(double value);     // 1 = Monday .. 7 = Sunday
int32_t IsoWeekOfYear(double value);  // 1..53

// Moves a value in time; empty when the result leaves the calendar.
std::optional<double> AddDays(double value, double days);
// n calendar months later; a day beyond the end of the target month becomes
// its last day (so whole years turn 29 February into 28 February).
std::optional<double> AddMonths(double value, int64_t months);

// Fields that all keep the base value's, to be replaced one by one.
TDateTimeParts AllFieldsKept();
// The base value with the fields of `fields` replaced, except those that
// are KeepField; empty when the result is no date and time.
std::optional<double> RecodeDateTime(double base, const TDateTimeParts& fields);

// -1, 0 or 1. Moments within one millisecond, the same day (whole parts),
// times of day within one millisecond are equal.
int32_t CompareMoments(double a, double b);
int32_t CompareDays(double a, double b);
int32_t CompareTimesOfDay(double a, double b);
// The distance in days, fractions included.
double DaysBetween(double a, double b);
