// The date layer: dates as separate day, month and year integers valid from
// 1600 to 3999, the internal date text YYYYMMDD, day numbers counted from
// 1 January 1600, German weekday and month names, and the short date format of
// the user's WIN.INI settings. Nothing here keeps state or raises errors.
#pragma once
#include <cstdint>
#include <string>

// Separator followed by the letters d, M and y in the order of the short date
// format (WIN.INI section "INTL", keys "sDate" and "sShortDate").
std::string GetIntlDateOrder();
// Decimal text right-aligned in width with every blank made "0"; longer
// numbers are not cut.
std::string ZeroPadNumber(int32_t value, int32_t width);

// "Short years": a year whose low 16 bits are 0..99 stands for 1900 + year in
// every function below that takes day, month and year.
int32_t ExpandShortYear(int32_t year);
bool CheckLeapYear(int32_t year);
int32_t DaysInMonth(int32_t month, int32_t year);
bool CheckDate(int32_t day, int32_t month, int32_t year);
// Days since 1 January 1600 (day 0); -1 for an invalid date.
int32_t DayNumber(int32_t day, int32_t month, int32_t year);
// 0 = Sunday.
int32_t WeekdayIndex(int32_t dayNumber);
std::string WeekdayName(int32_t day, int32_t month, int32_t year);
std::string MonthName(int32_t month);  // "" outside 1..12

// dd.MM.yyyy; "" for an invalid date.
std::string FormatDate(int32_t day, int32_t month, int32_t year);
// "Montag, der 3. März 2008"; "" for an invalid date.
std::string FormatLongDate(int32_t day, int32_t month, int32_t year);
// In the order and with the separator of GetIntlDateOrder; "" when invalid.
std::string FormatIntlDate(int32_t day, int32_t month, int32_t year);

// Splits an internal date text YYYYMMDD (a part that is no number gives 0; a
// text whose length is not 8 gives 0, 0, 0).
void ParseDateText(const std::string& text, int32_t& day, int32_t& month, int32_t& year);
// The same parts read from their places whatever the text's length; a part
// that is missing or no number gives 0.
void ReadDateTextParts(const std::string& text, int32_t& day, int32_t& month, int32_t& year);
// True when the text holds a valid date; the year is taken as read.
bool CheckDateText(const std::string& text);

// The local clock. Day of week 1 = Sunday to 7 = Saturday.
void GetCurrentDateParts(int32_t& year, int32_t& month, int32_t& day, int32_t& dayOfWeek);
void GetCurrentTimeParts(int32_t& hour, int32_t& minute, int32_t& second, int32_t& millisecond);
std::string CurrentDateText();      // FormatDate of today
std::string CurrentLongDateText();  // FormatLongDate of today
std::string CurrentTimeText();      // hh:mm
