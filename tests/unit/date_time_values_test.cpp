// Unit tests of the date-time calendar: day numbers over the whole range,
// splitting values (also before day 0 and when the time rounds to a full
// day), encoding limits, ISO weekdays and weeks, moving values by days and
// months, replacing fields and the comparisons.
#include "builtins/date_time_values.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

// Most tests below build their inputs with the encoder itself. They therefore rest on the encoding
// test, which ties this helper to literal numbers such as 39507.75.
double At(int32_t y, int32_t mo, int32_t d, int32_t h = 0, int32_t mi = 0, int32_t s = 0,
          int32_t ms = 0) {
  return EncodeDateTime({y, mo, d, h, mi, s, ms}).value();
}

// The year is not padded, so year 1 reads "1-01-01". The text also names refused fields in failure
// messages, where values such as hour -1 are printed as they are.
std::string PartsText(const TDateTimeParts& p) {
  char text[64];
  std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d.%03d", p.Year, p.Month, p.Day,
                p.Hour, p.Minute, p.Second, p.Millisecond);
  return text;
}

// Checks both directions against fixed numbers, so that a matching mistake in the two conversions
// can't hide.
TEST(DateTimeValues, DayNumbersOfKnownDates) {
  struct Case {
    int32_t year, month, day;
    int64_t number;
  } cases[] = {{1899, 12, 30, 0},     {1900, 1, 1, 2},      {2008, 2, 29, 39507},
               {2000, 3, 1, 36586},   {1, 1, 1, -693593},   {9999, 12, 31, 2958465},
               {1600, 2, 29, -109512}, {1899, 12, 29, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(DayFromCivil(c.year, c.month, c.day), c.number) << c.year << "-" << c.month;
    int64_t year;
    int32_t month, day;
    CivilFromDay(c.number, year, month, day);
    // Packs each date into one number, 2008-02-29 into 20080229. Month and day stay below 100, so
    // different dates can't collide.
    EXPECT_EQ(year * 10000 + month * 100 + day, c.year * 10000 + c.month * 100 + c.day);
  }
}

// Every day of the calendar follows its predecessor in the proleptic
// Gregorian calendar (no 4000-year rule).
TEST(DateTimeValues, ConsecutiveDaysOverTheWholeRange) {
  // The walk keeps its own date and moves it with DaysOfMonth, starting at 1 January of year 1 and
  // ending at 31 December 9999, the two limits of the loop.
  int64_t year = 1;
  int32_t month = 1, day = 1;
  for (int64_t n = -693593; n <= 2958465; ++n) {
    int64_t y;
    int32_t m, d;
    CivilFromDay(n, y, m, d);
    // Stops at the first mismatch; going on could report millions of days.
    ASSERT_TRUE(y == year && m == month && d == day) << n;
    // The month's length is looked up before month and year move on: after 28 February 2007 the
    // day becomes 29, exceeds 28 and turns into 1 March.
    if (++day > DaysOfMonth(month, year)) {
      day = 1;
      if (++month > 12) month = 1, ++year;
    }
  }
  EXPECT_TRUE(IsLeapYear(4000));
  EXPECT_FALSE(IsLeapYear(1900));
}

TEST(DateTimeValues, DecodeValues) {
  struct Case {
    double value;
    const char* parts;
  } cases[] = {
      {0, "1899-12-30 00:00:00.000"},
      {39507.5, "2008-02-29 12:00:00.000"},
      // Before day 0 the fraction still counts forward from midnight.
      {-1.25, "1899-12-29 06:00:00.000"},
      {-0.25, "1899-12-30 06:00:00.000"},
      // A time that rounds to a full day is midnight of the next day.
      {0.9999999999, "1899-12-31 00:00:00.000"},
      {-1.9999999999, "1899-12-30 00:00:00.000"},
      {1.0 / 86400000 * 7 + 2, "1900-01-01 00:00:00.007"},
      {MinDateTime, "1-01-01 00:00:00.000"},
      {2958465 + 86399999.0 / MsPerDay, "9999-12-31 23:59:59.999"},
  };
  for (const Case& c : cases) EXPECT_EQ(PartsText(DecodeDateTime(c.value)), c.parts) << c.value;
}

TEST(DateTimeValues, EncodeAcceptsOnlyCalendarFields) {
  EXPECT_EQ(At(2008, 2, 29), 39507);
  EXPECT_EQ(At(2008, 2, 29, 18), 39507.75);
  // Times before day 0 keep the sign of the day.
  EXPECT_EQ(At(1899, 12, 29, 6), -1.25);
  // Noon of the first day lies below its midnight, -693593, so a plain "not less than the first
  // day" check would wrongly refuse it.
  EXPECT_EQ(At(1, 1, 1, 12), -693593.5);
  // Each entry breaks one limit, just past the end of a range or just before its start. The day
  // limit depends on month and year: 29 February is good in 2008 and bad in 2007.
  const TDateTimeParts bad[] = {{2008, 2, 30},          {2007, 2, 29},          {0, 1, 1},
                                {10000, 1, 1},          {2008, 13, 1},          {2008, 0, 1},
                                {2008, 1, 0},           {2008, 1, 1, 24},       {2008, 1, 1, 0, 60},
                                {2008, 1, 1, 0, 0, 60}, {2008, 1, 1, 0, 0, 0, 1000}, {2008, 1, 1, -1}};
  // The check asks whether a value is present, not whether it is zero; day 0 is a valid result.
  for (const TDateTimeParts& p : bad) EXPECT_FALSE(EncodeDateTime(p)) << PartsText(p);
}

// An ISO week belongs to the year that holds its Thursday. For 1 January 2010 that is 31 December
// 2009, day 365, and (365 - 1) / 7 + 1 gives week 53. For 29 December 2008 it is 1 January 2009,
// hence week 1.
TEST(DateTimeValues, WeekdaysWeeksAndDaysOfTheYear) {
  struct Case {
    double value;
    int32_t weekday, week, dayOfYear;
  } cases[] = {
      {0, 6, 52, 364},                 // Saturday, 30 December 1899
      {-1.5, 5, 52, 363},              // Friday before it
      {At(2010, 1, 1), 5, 53, 1},      // the week of Thursday 31 December 2009
      {At(2010, 1, 3, 23), 7, 53, 3},
      {At(2010, 1, 4), 1, 1, 4},
      {At(2008, 12, 29), 1, 1, 364},   // week 1 of 2009
      {At(2012, 12, 31), 1, 1, 366},
      {At(2009, 12, 31), 4, 53, 365},
      {At(1, 1, 1), 1, 1, 1},
  };
  for (const Case& c : cases) {
    // The day is the value cut toward zero: -1.5 is day -1, a Friday. Rounding down would give day
    // -2 and weekday 4.
    EXPECT_EQ(IsoWeekday(c.value), c.weekday) << c.value;
    EXPECT_EQ(IsoWeekOfYear(c.value), c.week) << c.value;
    EXPECT_EQ(DayOfYear(c.value), c.dayOfYear) << c.value;
  }
}

// Plain addition fails before day 0. Counted forward, -1.25 is -0.75, and 2 more days make 1.25.
// The other way, 0.25 - 0.5 is -0.25 counted forward, which is day -1 at 18:00 and is written
// -1.75.
TEST(DateTimeValues, MovingByDaysCountsTimeForwardAcrossDayZero) {
  struct Case {
    double value, days;
    std::optional<double> result;
  } cases[] = {
      {1.5, 2.25, 3.75},
      {-1.25, 2, 1.25},           // 29 Dec 06:00 + 2 days = 31 Dec 06:00
      {0.25, -0.5, -1.75},        // 30 Dec 06:00 - 12 h = 29 Dec 18:00
      {-1.25, 1.0 / 24, -1.0 - 7.0 / 24},
      {MinDateTime, -0.001, std::nullopt},
      {2958465.5, 0.6, std::nullopt},
      {2958465.5, 0.4, 2958465.9},
  };
  for (const Case& c : cases) {
    const std::optional<double> r = AddDays(c.value, c.days);
    ASSERT_EQ(r.has_value(), c.result.has_value()) << c.value << " + " << c.days;
    if (r) {
      // The tolerance of 1e-9 days is about 0.09 ms, less than the millisecond that values are
      // told apart by.
      EXPECT_NEAR(*r, *c.result, 1e-9) << c.value << " + " << c.days;
    }
  }
}

// A day missing in the target month becomes its last day, while the time is kept. Going back 13
// months from January 2008 has to borrow two years and ends in December 2006. The huge count has
// 32 zero low bits, so cutting it to 32 bits would look like no move at all.
TEST(DateTimeValues, MovingByMonthsKeepsTheDayWithinTheMonth) {
  struct Case {
    double value;
    int64_t months;
    std::optional<double> result;
  } cases[] = {
      {At(2008, 1, 31, 9, 30), 1, At(2008, 2, 29, 9, 30)},
      {At(2008, 2, 29), 12, At(2009, 2, 28)},
      {At(2008, 2, 29), 48, At(2012, 2, 29)},
      {At(2008, 3, 31), -1, At(2008, 2, 29)},
      {At(2008, 1, 15), -13, At(2006, 12, 15)},
      {At(1899, 12, 29, 6), 1, At(1900, 1, 29, 6)},
      {At(9999, 12, 15), 1, std::nullopt},
      {At(1, 1, 15), -1, std::nullopt},
      {0, int64_t(1) << 62, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> r = AddMonths(c.value, c.months);
    ASSERT_EQ(r.has_value(), c.result.has_value()) << c.value << " + " << c.months;
    if (r) {
      // Exact equality is wanted here, since a move by months leaves the time of day alone.
      EXPECT_EQ(*r, *c.result) << c.value << " + " << c.months;
    }
  }
}

// Only fields set after AllFieldsKept are replaced. Zero is a real value, as the hour 0 below
// shows, so it can't serve as the mark for a kept field.
TEST(DateTimeValues, RecodeReplacesOnlyTheGivenFields) {
  const double base = At(2008, 3, 31, 14, 5, 9, 7);
  TDateTimeParts month = AllFieldsKept();
  month.Month = 7;
  EXPECT_EQ(RecodeDateTime(base, month), At(2008, 7, 31, 14, 5, 9, 7));
  month.Month = 6;  // 31 June
  // Unlike AddMonths, recoding doesn't shorten the day to fit the month: 31 June is refused.
  EXPECT_FALSE(RecodeDateTime(base, month));
  TDateTimeParts time = AllFieldsKept();
  time.Hour = 0;
  time.Millisecond = 500;
  EXPECT_EQ(RecodeDateTime(base, time), At(2008, 3, 31, 0, 5, 9, 500));
  EXPECT_EQ(RecodeDateTime(base, AllFieldsKept()), base);
}

// Results are -1, 0 or 1 for earlier, same and later. Days compare by whole part and times by
// fraction, so 1.9999999999 against 2.0 is an earlier day with a later time, yet the same moment.
// Before day 0 the larger number can be the earlier moment, as with -1.25 and -1.5.
TEST(DateTimeValues, Comparisons) {
  struct Case {
    double a, b;
    int32_t moments, days, times;
  } cases[] = {
      {5.5, 5.5 + 1e-9, 0, 0, 0},
      {1.1, 1.9, -1, 0, -1},
      {1.25, 2.25, -1, -1, 0},
      {3.75, 2.25, 1, 1, 1},
      {-1.25, -1.5, -1, 0, -1},  // 06:00 and 12:00 of 29 December 1899
      {-1.25, 0.5, -1, -1, -1},
      // Within a millisecond across midnight is the same moment.
      {1.9999999999, 2.0, 0, -1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareMoments(c.a, c.b), c.moments) << c.a << " " << c.b;
    EXPECT_EQ(CompareDays(c.a, c.b), c.days) << c.a << " " << c.b;
    EXPECT_EQ(CompareTimesOfDay(c.a, c.b), c.times) << c.a << " " << c.b;
  }
  EXPECT_EQ(DaysBetween(1.5, 0.25), 1.25);
  // From 29 December 06:00 to 30 December 06:00 is one day, though subtracting the values gives
  // 1.5. The result is positive here as well, with the earlier moment given first.
  EXPECT_EQ(DaysBetween(-1.25, 0.25), 1.0);
}

}  // namespace
