// Unit tests of the date-time texts: the format language on the English
// locale and on a German-like one with other separators, the mail header
// date, and the readers of date and time texts in day-month-year,
// month-day-year and year-month-day order.
#include "builtins/date_time_text.h"

#include <gtest/gtest.h>

#include <optional>

#include "builtins/date_time_values.h"

namespace {

// EncodeDateTime answers fields outside the calendar with an empty optional, on which value()
// throws, so a mistyped expected date ends the test instead of being compared. Time fields left
// out are 0, which makes a plain date a whole day number.
double At(int32_t y, int32_t mo, int32_t d, int32_t h = 0, int32_t mi = 0, int32_t s = 0,
          int32_t ms = 0) {
  return EncodeDateTime({y, mo, d, h, mi, s, ms}).value();
}

// Changes a copy of the English locale, so names not set here stay English: "ddd" still gives
// "Mon". The name lists count from 0, Monday and January being first. The time separator "-"
// differs from the ":" of the format texts, which shows that ":" stands for the locale's
// separator.
TDateTimeLocale GermanLike() {
  TDateTimeLocale l = EnglishDateTimeLocale();
  l.LongDayNames[0] = "Montag";
  l.LongMonthNames[2] = "März";
  l.ShortMonthNames[2] = "Mrz";
  l.DateSeparator = ".";
  l.TimeSeparator = "-";
  l.DateOrder = "DMY";
  return l;
}

// The lower TwoDigitYearMax moves the century window: "30" is past 2029 and becomes 1930, while
// the other locale reads "49" as 2049 and "50" as 1950.
TDateTimeLocale IsoLike() {
  TDateTimeLocale l = EnglishDateTimeLocale();
  l.DateSeparator = "-";
  l.DateOrder = "YMD";
  l.TwoDigitYearMax = 2029;
  return l;
}

// Each format runs under both locales. "/" and ":" turn into the locale's separators, "." and
// unknown characters are copied, and letters count in either case.
TEST(DateTimeText, FormatLanguage) {
  const double moment = At(2008, 3, 3, 14, 5, 9, 7);  // a Monday
  struct Case {
    const char* format;
    const char* english;
    const char* german;
  } cases[] = {
      {"dd. mmmm yyyy", "03. March 2008", "03. März 2008"},
      {"dddd\", der\" dd. mmmm yyyy", "Monday, der 03. March 2008", "Montag, der 03. März 2008"},
      {"yyyymmdd", "20080303", "20080303"},
      {"d/m/yy", "3/3/08", "3.3.08"},
      {"ddd mmm y", "Mon Mar 08", "Mon Mrz 08"},
      {"hh:nn:ss.zzz", "14:05:09.007", "14-05-09.007"},
      {"h:n:s.z", "14:5:9.7", "14-5-9.7"},
      {"DD.MM.YYYY HH:NN", "03.03.2008 14:05", "03.03.2008 14-05"},
      {"'at' h \"o'clock\"", "at 14 o'clock", "at 14 o'clock"},
      {"dddddd", "Monday03", "Montag03"},  // more than four: dddd, then the rest again
      {"\"open", "open", "open"},             // an unclosed quote runs to the end
      {"[x] q!", "[x] q!", "[x] q!"},
  };
  const TDateTimeLocale german = GermanLike();
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDateTimeText(c.format, moment, EnglishDateTimeLocale()), c.english) << c.format;
    EXPECT_EQ(FormatDateTimeText(c.format, moment, german), c.german) << c.format;
  }
  // Year 5 is padded to four digits for yyyy, and yy takes the last two of them.
  EXPECT_EQ(FormatDateTimeText("yyyy yy", At(5, 1, 1), german), "0005 05");
  // Day -1 is Friday, 29 December 1899, and the fraction .25 counts forward from its midnight to
  // 06:00.
  EXPECT_EQ(FormatDateTimeText("dddd hh", -1.25, EnglishDateTimeLocale()), "Friday 06");
}

TEST(DateTimeText, MailHeaderDate) {
  // The 700 milliseconds must be dropped: rounding would turn second 09 into 10.
  const double moment = At(2008, 3, 3, 14, 5, 9, 700);
  EXPECT_EQ(MailDateText(moment, 60), "Mon, 3 Mar 2008 14:05:09 +0100");
  // The offset is in minutes and its sign covers hours and minutes together: 330 is 5 * 60 + 30,
  // hence -0530. The clock time itself is not shifted.
  EXPECT_EQ(MailDateText(moment, -330), "Mon, 3 Mar 2008 14:05:09 -0530");
  EXPECT_EQ(MailDateText(At(2010, 12, 24), 0), "Fri, 24 Dec 2010 00:00:00 +0000");
}

TEST(DateTimeText, ReadDates) {
  struct Case {
    const TDateTimeLocale* locale;
    const char* text;
    std::optional<double> day;
  };
  // The cases hold pointers to these locales, so both must outlive the table.
  const TDateTimeLocale german = GermanLike(), iso = IsoLike();
  const TDateTimeLocale* english = &EnglishDateTimeLocale();
  // An empty day means that the text must be refused. The separator has to be the locale's own,
  // blanks around numbers are allowed, and only a short year goes through the century window:
  // "0950" stays 950.
  const Case cases[] = {
      {&german, "24.12.2008", At(2008, 12, 24)},
      {&german, " 24 . 12 . 2008 ", At(2008, 12, 24)},
      {&german, "1.2.08", At(2008, 2, 1)},
      {&german, "1.2.49", At(2049, 2, 1)},
      {&german, "1.2.50", At(1950, 2, 1)},
      {&german, "1.2.0950", At(950, 2, 1)},
      {&german, "24.12", At(2011, 12, 24)},  // day and month of the current year
      {&german, "29.02.2008", At(2008, 2, 29)},
      {&german, "29.02.2007", std::nullopt},
      {&german, "31.04.2008", std::nullopt},
      {&german, "24/12/2008", std::nullopt},
      {&german, "24.12.2008.", std::nullopt},
      {&german, "1.2.3.4", std::nullopt},
      {&german, "24", std::nullopt},
      {&german, "", std::nullopt},
      {&german, "24.1x.2008", std::nullopt},
      {&german, "24.-1.2008", std::nullopt},
      {&german, "1.1.0000", std::nullopt},
      {&german, "1.1.10000", std::nullopt},
      {english, "12/24/2008", At(2008, 12, 24)},
      {english, "24/12/2008", std::nullopt},
      {&iso, "2008-12-24", At(2008, 12, 24)},
      {&iso, "30-12-24", At(1930, 12, 24)},
      {&iso, "12-24", At(2011, 12, 24)},
  };
  for (const Case& c : cases) {
    int64_t day = 0;
    // The current year is handed in as 2011, so texts without a year give the same day whenever
    // the test runs.
    const bool read = ReadDateText(c.text, *c.locale, 2011, day);
    EXPECT_EQ(read, c.day.has_value()) << c.text;
    if (read && c.day) {
      EXPECT_EQ(day, *c.day) << c.text;
    }
  }
}

// Day 0 is 30 December 1899, so a time on that date is the bare fraction of a day: 14:30 is 870 /
// 1440. Decimals of a second take one to three digits and count as a fraction, so ".5" is 500 ms,
// and they are accepted only after seconds.
TEST(DateTimeText, ReadTimes) {
  struct Case {
    const char* text;
    std::optional<double> time;
  } cases[] = {
      {"14:30", At(1899, 12, 30, 14, 30)},
      {" 7 : 05 : 09 ", At(1899, 12, 30, 7, 5, 9)},
      {"14:30:15.5", At(1899, 12, 30, 14, 30, 15, 500)},
      {"14:30:15.25", At(1899, 12, 30, 14, 30, 15, 250)},
      {"23:59:59.999", At(1899, 12, 30, 23, 59, 59, 999)},
      {"24:00", std::nullopt},
      {"14:60", std::nullopt},
      {"14:30:60", std::nullopt},
      {"14", std::nullopt},
      {"14:30:15.1234", std::nullopt},
      {"14:30:15.", std::nullopt},
      {"14:30.5", std::nullopt},
      {"1:2:3:4", std::nullopt},
      {"14-30", std::nullopt},
      {"a:b", std::nullopt},
  };
  for (const Case& c : cases) {
    double time = 0;
    const bool read = ReadTimeText(c.text, EnglishDateTimeLocale(), time);
    EXPECT_EQ(read, c.time.has_value()) << c.text;
    if (read && c.time) {
      // Fractions of a day such as 1 / 86400 have no exact binary form, so a few units in the last
      // place are tolerated.
      EXPECT_DOUBLE_EQ(time, *c.time) << c.text;
    }
  }
  double time = 0;
  // The same text is refused in the table above, because there the English separator applies.
  EXPECT_TRUE(ReadTimeText("14-30", GermanLike(), time));
  EXPECT_DOUBLE_EQ(time, At(1899, 12, 30, 14, 30));
}

}  // namespace
