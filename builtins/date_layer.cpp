// The date layer: validity, day numbers, names and the date texts.
#include "builtins/date_layer.h"

#include <windows.h>

#include <cstdio>

namespace {

// Checks dates and converts them between day, month and year numbers, running day numbers and
// texts. Most functions first expand a two-digit year and then test the date with IsValidExpanded;
// an invalid date gives an empty text, or -1 as a day number. FormatIntlDate follows the part
// order that GetIntlDateOrder reads from the system profile on each call. No state is kept between
// calls.
const char* const WeekdayNames[7] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                     "Donnerstag", "Freitag", "Samstag"};
const char* const MonthNames[12] = {"Januar", "Februar", "März",     "April",   "Mai",      "Juni",
                                    "Juli",   "August",  "September", "Oktober", "November",
                                    "Dezember"};

constexpr char DefaultDateOrder[] = ".dMy";

// A profile string of WIN.INI section "INTL", at most its first 20 characters.
std::string ReadIntlKey(const char* key, const char* fallback) {
  char buffer[80] = {};
  GetProfileStringA("INTL", key, fallback, buffer, sizeof buffer);
  std::string value(buffer);
  if (value.size() > 20) value.resize(20);
  return value;
}

// A decimal part of a date text: optional blanks and sign, then digits only;
// anything else reads as 0.
int32_t ReadDecimalPart(const std::string& part) {
  size_t i = 0;
  while (i < part.size() && part[i] == ' ') ++i;
  bool negative = false;
  if (i < part.size() && (part[i] == '-' || part[i] == '+')) negative = part[i++] == '-';
  if (i == part.size()) return 0;
  int32_t value = 0;
  for (; i < part.size(); ++i) {
    if (part[i] < '0' || part[i] > '9') return 0;
    // Callers pass at most four characters, so the value cannot overflow.
    value = value * 10 + (part[i] - '0');
  }
  return negative ? -value : value;
}

// Expects a year that is already expanded. The lower limit of 1600 is also the base year of
// DayNumber.
bool IsValidExpanded(int32_t day, int32_t month, int32_t year) {
  return year >= 1600 && year <= 3999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(month, year);
}

}  // namespace

// Reduces the short date format to four characters, the separator and the first letter of each
// part, by skipping repeated letters and separators: "dd.MM.yyyy" with "." gives ".dMy".
std::string GetIntlDateOrder() {
  const std::string separatorText = ReadIntlKey("sDate", ".");
  const std::string format = ReadIntlKey("sShortDate", "dd.MM.yyyy");
  const char separator = separatorText.empty() ? '\0' : separatorText[0];
  // The + 1 skips the default's own separator, so the one read from the profile stays in use.
  if (format.empty()) return std::string(1, separator) + (DefaultDateOrder + 1);
  const char first = format[0];
  size_t i = 1;
  while (i < format.size() && (format[i] == first || format[i] == separator)) ++i;
  // A format with fewer than three parts keeps the usual order for the rest.
  if (i >= format.size()) return std::string(1, separator) + (DefaultDateOrder + 1);
  const char second = format[i];
  while (i < format.size() && (format[i] == second || format[i] == separator)) ++i;
  if (i >= format.size()) return std::string(1, separator) + (DefaultDateOrder + 1);
  const char third = format[i];
  return std::string{separator, first, second, third};
}

std::string ZeroPadNumber(int32_t value, int32_t width) {
  char buffer[48];
  // The limit of 32 keeps the padded text inside the buffer. The width is a minimum: a longer
  // number is not cut.
  const int field = width < 0 ? 0 : (width > 32 ? 32 : width);
  std::snprintf(buffer, sizeof buffer, "%*d", field, static_cast<int>(value));
  std::string text(buffer);
  for (char& c : text) {
    if (c == ' ') c = '0';
  }
  return text;
}

// 24 becomes 1924. Expanding an expanded year again changes nothing, which DaysInMonth relies on
// when its caller has already done it.
int32_t ExpandShortYear(int32_t year) {
  return (static_cast<uint32_t>(year) & 0xFFFF) <= 99 ? 1900 + year : year;
}

// 1900 is no leap year, 2000 is one. The 4000 rule lies beyond the years that IsValidExpanded
// accepts.
bool CheckLeapYear(int32_t year) {
  return year % 4 == 0 && year % 4000 != 0 && (year % 100 != 0 || year % 400 == 0);
}

int32_t DaysInMonth(int32_t month, int32_t year) {
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 4: case 6: case 9: case 11: return 30;
    case 2: return CheckLeapYear(ExpandShortYear(year)) ? 29 : 28;
    default: return 0;
  }
}

bool CheckDate(int32_t day, int32_t month, int32_t year) {
  return IsValidExpanded(day, month, ExpandShortYear(year));
}

// Counts days from 1 January 1600, which is 0. Years are taken to begin in March, so the leap day
// falls at the end and January and February belong to the year before. 1 January 2000 has y = 399
// and m = 10: 109572 + 36159 + 306 + 1 + 59 = 146097.
int32_t DayNumber(int32_t day, int32_t month, int32_t year) {
  year = ExpandShortYear(year);
  if (!IsValidExpanded(day, month, year)) return -1;
  // These two months would belong to 1599 and make y negative, so they are counted directly.
  if (year == 1600 && month <= 2) return month == 1 ? day - 1 : day + 30;
  int32_t m = month - 3;
  if (month <= 2) {
    m = month + 9;
    --year;
  }
  const int32_t y = year - 1600;
  return (y / 100) * 146097 / 4 + (y % 100) * 1461 / 4 + (153 * m + 2) / 5 + day + 59;
}

// Day 0 was a Saturday, and (0 + 6) % 7 = 6 selects "Samstag"; index 0 is Sunday.
int32_t WeekdayIndex(int32_t dayNumber) { return (dayNumber + 6) % 7; }

std::string WeekdayName(int32_t day, int32_t month, int32_t year) {
  const int32_t n = DayNumber(day, month, year);
  return n < 0 ? std::string() : WeekdayNames[WeekdayIndex(n)];
}

std::string MonthName(int32_t month) {
  return month >= 1 && month <= 12 ? MonthNames[month - 1] : std::string();
}

std::string FormatDate(int32_t day, int32_t month, int32_t year) {
  year = ExpandShortYear(year);
  if (!IsValidExpanded(day, month, year)) return std::string();
  return ZeroPadNumber(day, 2) + "." + ZeroPadNumber(month, 2) + "." + ZeroPadNumber(year, 4);
}

std::string FormatLongDate(int32_t day, int32_t month, int32_t year) {
  year = ExpandShortYear(year);
  if (!IsValidExpanded(day, month, year)) return std::string();
  return WeekdayName(day, month, year) + ", der " + std::to_string(day) + ". " + MonthName(month) +
         " " + ZeroPadNumber(year, 4);
}

std::string FormatIntlDate(int32_t day, int32_t month, int32_t year) {
  const std::string order = GetIntlDateOrder();
  year = ExpandShortYear(year);
  if (!IsValidExpanded(day, month, year)) return std::string();
  std::string text;
  for (size_t i = 1; i < order.size(); ++i) {
    switch (order[i]) {
      // Each part brings a separator after it: 5 March 2024 in the order "/Mdy" becomes
      // "03/05/2024/", eleven characters before the cut.
      case 'd': text += ZeroPadNumber(day, 2) + order[0]; break;
      case 'M': text += ZeroPadNumber(month, 2) + order[0]; break;
      case 'y': text += ZeroPadNumber(year, 4) + order[0]; break;
      default: break;
    }
  }
  // The full date is 10 characters; this drops the separator after it.
  if (text.size() > 10) text.resize(10);
  return text;
}

// Takes year, month and day without separators, as in "20240305". Any other length gives three
// zeros, which no validity check accepts.
void ParseDateText(const std::string& text, int32_t& day, int32_t& month, int32_t& year) {
  if (text.size() != 8) {
    day = month = year = 0;
    return;
  }
  ReadDateTextParts(text, day, month, year);
}

// Accepts any length: a part beyond the end of the text reads as 0, so "202403" gives day 0.
void ReadDateTextParts(const std::string& text, int32_t& day, int32_t& month, int32_t& year) {
  auto part = [&text](size_t from, size_t count) {
    return from < text.size() ? ReadDecimalPart(text.substr(from, count)) : 0;
  };
  year = part(0, 4);
  month = part(4, 2);
  day = part(6, 2);
}

bool CheckDateText(const std::string& text) {
  int32_t day, month, year;
  ParseDateText(text, day, month, year);
  // The year is not expanded here, unlike in CheckDate: "00240305" means the year 24 and is
  // invalid.
  return IsValidExpanded(day, month, year);
}

void GetCurrentDateParts(int32_t& year, int32_t& month, int32_t& day, int32_t& dayOfWeek) {
  SYSTEMTIME now;
  // One reading supplies all parts, so they stay consistent even at midnight.
  GetLocalTime(&now);
  year = now.wYear;
  month = now.wMonth;
  day = now.wDay;
  // Windows counts from Sunday = 0; the result runs from 1 for Sunday to 7 for Saturday, one above
  // WeekdayIndex.
  dayOfWeek = now.wDayOfWeek + 1;
}

void GetCurrentTimeParts(int32_t& hour, int32_t& minute, int32_t& second, int32_t& millisecond) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  hour = now.wHour;
  minute = now.wMinute;
  second = now.wSecond;
  millisecond = now.wMilliseconds;
}

std::string CurrentDateText() {
  int32_t y, m, d, w;
  GetCurrentDateParts(y, m, d, w);
  return FormatDate(d, m, y);
}

std::string CurrentLongDateText() {
  int32_t y, m, d, w;
  GetCurrentDateParts(y, m, d, w);
  return FormatLongDate(d, m, y);
}

std::string CurrentTimeText() {
  int32_t h, m, s, ms;
  GetCurrentTimeParts(h, m, s, ms);
  // Seconds are left out: 9:05:30 gives "09:05".
  return ZeroPadNumber(h, 2) + ":" + ZeroPadNumber(m, 2);
}
