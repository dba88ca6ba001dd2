// Date-time values as text and back: the date-time format language, the
// mail header date, and the reading of date and time texts in a locale's
// short date order and separators. The locale is given as data, so all of
// this is pure; the user's locale is read elsewhere.
//
// Format language (letters in either case): d, dd day; ddd, dddd short and
// long weekday name; m, mm month; mmm, mmmm short and long month name; yy,
// yyyy year; h, hh hour; n, nn minute; s, ss second; z, zzz millisecond; "/"
// the date separator; ":" the time separator; text in double or single
// quotes is copied without them; any other character is copied.
#pragma once
#include <cstdint>
#include <string>

struct TDateTimeLocale {
  std::string ShortDayNames[7];  // Monday first
  std::string LongDayNames[7];
  std::string ShortMonthNames[12];
  std::string LongMonthNames[12];
  std::string DateSeparator;
  std::string TimeSeparator;
  std::string DateOrder;         // "DMY", "MDY" or "YMD", as in the short date format
  int32_t TwoDigitYearMax = 0;   // a year written with two digits lies in the 100 years up to it
};

// English names, "/" and ":", month-day-year, two-digit years up to 2049.
const TDateTimeLocale& EnglishDateTimeLocale();

std::string FormatDateTimeText(const std::string& format, double value,
                               const TDateTimeLocale& locale);

// The date and time of a mail header: English weekday and month, day
// without leading zero, hh:nn:ss and the zone offset as sign and four digits
// ("Mon, 3 Mar 2008 14:05:09 +0100").
std::string MailDateText(double value, int32_t zoneOffsetMinutes);

// A date text: three numbers in the locale's date order, or day and month of
// currentYear, joined by the date separator (blanks around the numbers are
// allowed). A year of one or two digits lies in the locale's two-digit
// window. False when the text is no valid date.
bool ReadDateText(const std::string& text, const TDateTimeLocale& locale, int32_t currentYear,
                  int64_t& day);
// A time text: hour and minute, optionally second, joined by the time
// separator; the second may carry "." and one to three digits of a
// fraction. False when the text is no valid time.
bool ReadTimeText(const std::string& text, const TDateTimeLocale& locale, double& time);
