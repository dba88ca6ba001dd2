// Unit tests of the date layer: leap years, validity with short years, day
// numbers and weekdays, the date texts both ways, and the short date format
// taken from WIN.INI.
#include "builtins/date_layer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/unit/intl_date_setting.h"

namespace {

TEST(DateLayer, LeapYearsAndMonthLengths) {
  // Besides the usual rule of 4, 100 and 400, years divisible by 4000 are not leap years, so 4000
  // and 8000 differ from 2000 and 2400.
  struct Case {
    int year;
    bool leap;
  } years[] = {{2000, true}, {1900, false}, {2004, true}, {2100, false}, {1600, true},
               {2001, false}, {4000, false}, {8000, false}, {2400, true}};
  for (const Case& c : years) EXPECT_EQ(CheckLeapYear(c.year), c.leap) << c.year;

  // Short years count from 1900: 0 is 1900 with 28 days in February, 96 is 1996 with 29. A month
  // outside 1 to 12 has 0 days.
  struct Month {
    int month, year, days;
  } months[] = {{2, 0, 28},    {2, 96, 29},   {2, 2000, 29}, {2, 1900, 28}, {1, 2001, 31},
                {4, 2001, 30}, {12, 2001, 31}, {13, 2001, 0}, {0, 2001, 0}};
  for (const Month& m : months) EXPECT_EQ(DaysInMonth(m.month, m.year), m.days) << m.month << "/" << m.year;
}

TEST(DateLayer, ValidDates) {
  // Full years run from 1600 to 3999, and short years are accepted too: year 4 means 1904, a leap
  // year. 65536 must be refused, although cut to 16 bits it would be 0 and pass as 1900.
  struct Case {
    int day, month, year;
    bool valid;
  } cases[] = {{29, 2, 1600, true},  {31, 12, 3999, true}, {1, 1, 50, true},   {1, 1, 4000, false},
               {1, 1, 1599, false},  {0, 1, 2000, false},  {29, 2, 2007, false}, {31, 4, 2008, false},
               {29, 2, 0, false},    {29, 2, 4, true},     {1, 13, 2000, false}, {1, 1, 65536, false}};
  for (const Case& c : cases)
    EXPECT_EQ(CheckDate(c.day, c.month, c.year), c.valid) << c.day << "." << c.month << "." << c.year;
}

TEST(DateLayer, DayNumbersAndWeekdays) {
  // Day 0 is 1 January 1600, a Saturday. Day 30 lies 30 mod 7 = 2 weekdays later, a Monday.
  // Invalid dates give -1 and an empty weekday name.
  struct Case {
    int day, month, year, number;
    const char* weekday;
  } cases[] = {
      {1, 1, 1600, 0, "Samstag"},       {31, 1, 1600, 30, "Montag"},   {1, 2, 1600, 31, "Dienstag"},
      {29, 2, 1600, 59, "Dienstag"},    {1, 3, 1600, 60, "Mittwoch"},  {1, 1, 1601, 366, "Montag"},
      {1, 1, 2000, 146097, "Samstag"},  {3, 3, 2008, 149081, "Montag"}, {1, 1, 0, 109573, "Montag"},
      {31, 12, 3999, 876581, "Freitag"}, {30, 2, 2000, -1, ""},        {1, 1, 1599, -1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DayNumber(c.day, c.month, c.year), c.number) << c.day << "." << c.month << "." << c.year;
    EXPECT_EQ(WeekdayName(c.day, c.month, c.year), c.weekday);
  }
  EXPECT_EQ(WeekdayIndex(0), 6);
}

TEST(DateLayer, ConsecutiveDaysHaveConsecutiveNumbers) {
  // The walk covers 1700, 1800 and 1900 without a leap day and 1600, 2000 and 2400 with one. A
  // number that is off would shift the later ones too, so ASSERT stops at the first.
  int expected = 0;
  for (int year = 1600; year <= 2404; ++year)
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= DaysInMonth(month, year); ++day)
        ASSERT_EQ(DayNumber(day, month, year), expected++) << day << "." << month << "." << year;
}

TEST(DateLayer, DateTexts) {
  EXPECT_EQ(FormatDate(3, 3, 8), "03.03.1908");
  EXPECT_EQ(FormatDate(31, 2, 2000), "");
  EXPECT_EQ(FormatDate(24, 12, 2008), "24.12.2008");
  EXPECT_EQ(FormatLongDate(3, 3, 2008), "Montag, der 3. März 2008");
  EXPECT_EQ(FormatLongDate(24, 12, 99), "Freitag, der 24. Dezember 1999");
  EXPECT_EQ(FormatLongDate(0, 12, 99), "");
  EXPECT_EQ(MonthName(3), "März");
  EXPECT_EQ(MonthName(13), "");
  EXPECT_EQ(ZeroPadNumber(5, 2), "05");
  EXPECT_EQ(ZeroPadNumber(2008, 2), "2008");
  // Zeros are put in front of the finished text, whose minus sign counts towards the width. A text
  // that is already wide enough is not cut.
  EXPECT_EQ(ZeroPadNumber(-5, 3), "0-5");
  EXPECT_EQ(ZeroPadNumber(7, 0), "7");
}

TEST(DateLayer, InternalDateTexts) {
  struct Case {
    const char* text;
    int day, month, year;
    bool valid;
  } cases[] = {{"20080229", 29, 2, 2008, true},  {"20070229", 29, 2, 2007, false},
               {"2008022", 0, 0, 0, false},      {"200802290", 0, 0, 0, false},
               {"0050X101", 1, 0, 50, false},    {"XXXX0101", 1, 1, 0, false},
               {"16000101", 1, 1, 1600, true},   {"39991231", 31, 12, 3999, true}};
  for (const Case& c : cases) {
    // Starting from -1 shows that the parser writes all three results even when the text is
    // unusable.
    int day = -1, month = -1, year = -1;
    // A text that is not eight characters long gives three zeros. Otherwise each part is read on
    // its own: in "0050X101" only the month "X1" becomes 0, while year 50 and day 1 are kept.
    ParseDateText(c.text, day, month, year);
    EXPECT_EQ(day, c.day) << c.text;
    EXPECT_EQ(month, c.month) << c.text;
    EXPECT_EQ(year, c.year) << c.text;
    EXPECT_EQ(CheckDateText(c.text), c.valid) << c.text;
  }
  // The text's year is taken as read: no short-year rule.
  EXPECT_FALSE(CheckDateText("00500101"));
}

// Sets the two WIN.INI keys (null removes one) and restores them afterwards.
class IntlDateFormat : public ::testing::Test {
 protected:
  static void Set(const char* separator, const char* format) { TIntlDateSetting::Set(separator, format); }
  // A member, so that it exists before the test body calls Set and is destroyed after the test,
  // even when an ASSERT ends it early.
  TIntlDateSetting saved_;
};

TEST_F(IntlDateFormat, OrderAndFormattedDates) {
  struct Case {
    const char* separator;
    const char* format;
    // The separator followed by the order of day, month and year. Only this order is taken from
    // the format: the date has two-digit days and months and a four-digit year even for "M/d/yyyy"
    // or "dd.MM.yy".
    const char* order;
    const char* date;  // 24.12.2008
  } cases[] = {
      {nullptr, nullptr, ".dMy", "24.12.2008"},
      {"/", "M/d/yyyy", "/Mdy", "12/24/2008"},
      {"-", "yyyy-MM-dd", "-yMd", "2008-12-24"},
      {".", "dd.MM.yy", ".dMy", "24.12.2008"},
      {".", "dd.MM", ".dMy", "24.12.2008"},  // fewer than three parts: the usual order
  };
  for (const Case& c : cases) {
    Set(c.separator, c.format);
    EXPECT_EQ(GetIntlDateOrder(), c.order) << (c.format ? c.format : "(none)");
    EXPECT_EQ(FormatIntlDate(24, 12, 2008), c.date);
  }
  Set("/", "M/d/yyyy");
  EXPECT_EQ(FormatIntlDate(1, 2, 99), "02/01/1999");
  EXPECT_EQ(FormatIntlDate(30, 2, 2008), "");
}

TEST(DateLayer, CurrentDateAndTimeTexts) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  int y, m, d, w;
  GetCurrentDateParts(y, m, d, w);
  // Windows counts the weekday from Sunday = 0, the date layer from 1.
  EXPECT_EQ(w, now.wDayOfWeek + 1);
  EXPECT_EQ(CurrentDateText(), FormatDate(d, m, y));
  EXPECT_EQ(CurrentLongDateText(), FormatLongDate(d, m, y));
  const std::string time = CurrentTimeText();
  ASSERT_EQ(time.size(), 5u);
  EXPECT_EQ(time[2], ':');
}

}  // namespace
