// The user's date-time locale, the local clock and the zone offset, read
// through the Win32 locale, clock and time-zone services.
#include "builtins/date_time_locale.h"

#include <windows.h>

#include "builtins/date_time_values.h"

namespace {

// Collects from Windows what the pure date-time code takes as plain data. UserDateTimeLocale fills
// its record through small helpers that put an empty text or a default in place of a failed query,
// CurrentDateTime turns the local clock into a value, and ZoneOffsetMinutes compares a local
// moment with its UTC counterpart. No result is cached, so two calls may see different settings.
constexpr int32_t DefaultTwoDigitYearMax = 2049;

// A failed query, such as a text too long for the buffer, gives "". An empty separator later makes
// ReadDateText or ReadTimeText refuse its input.
std::string LocaleText(LCTYPE type) {
  char buffer[128] = {};
  if (!GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, sizeof buffer)) return std::string();
  return buffer;
}

// The order of day, month and year in the short date format (text in
// quotes skipped); parts it lacks follow in the order day, month, year.
std::string ShortDateOrder() {
  const std::string format = LocaleText(LOCALE_SSHORTDATE);
  std::string order;
  bool quoted = false;
  for (char c : format) {
    if (c == '\'') quoted = !quoted;
    if (quoted) continue;
    const char part = c == 'd' ? 'D' : (c == 'M' || c == 'm') ? 'M' : (c == 'y' || c == 'Y') ? 'Y' : 0;
    // Only the first letter of a run counts: "yyyy-MM-dd" gives "YMD".
    if (part && order.find(part) == std::string::npos) order += part;
  }
  // ReadDateText needs one letter per field, so the result must hold all three; "M/yy" becomes
  // "MYD".
  for (char part : {'D', 'M', 'Y'})
    if (order.find(part) == std::string::npos) order += part;
  return order;
}

int32_t TwoDigitYearMax() {
  DWORD value = 0;
  if (!GetCalendarInfoA(LOCALE_USER_DEFAULT, CAL_GREGORIAN,
                        CAL_ITWODIGITYEARMAX | CAL_RETURN_NUMBER, nullptr, 0, &value) ||
      value < 99 || value > 9999)
    return DefaultTwoDigitYearMax;
  return static_cast<int32_t>(value);
}

int64_t FileTimeValue(const SYSTEMTIME& time) {
  FILETIME file;
  SystemTimeToFileTime(&time, &file);
  return (int64_t(file.dwHighDateTime) << 32) | file.dwLowDateTime;
}

}  // namespace

TDateTimeLocale UserDateTimeLocale() {
  TDateTimeLocale locale;
  for (int i = 0; i < 7; ++i) {
    // The Windows name constants are consecutive and start with Monday, which matches IsoWeekday -
    // 1 as the index.
    locale.ShortDayNames[i] = LocaleText(LOCALE_SABBREVDAYNAME1 + i);
    locale.LongDayNames[i] = LocaleText(LOCALE_SDAYNAME1 + i);
  }
  for (int i = 0; i < 12; ++i) {
    locale.ShortMonthNames[i] = LocaleText(LOCALE_SABBREVMONTHNAME1 + i);
    locale.LongMonthNames[i] = LocaleText(LOCALE_SMONTHNAME1 + i);
  }
  locale.DateSeparator = LocaleText(LOCALE_SDATE);
  locale.TimeSeparator = LocaleText(LOCALE_STIME);
  locale.DateOrder = ShortDateOrder();
  locale.TwoDigitYearMax = TwoDigitYearMax();
  return locale;
}

double CurrentDateTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  const TDateTimeParts parts{now.wYear, now.wMonth,  now.wDay,         now.wHour,
                             now.wMinute, now.wSecond, now.wMilliseconds};
  return EncodeDateTime(parts).value_or(0.0);
}

int32_t ZoneOffsetMinutes(double value) {
  const TDateTimeParts p = DecodeDateTime(value);
  // A FILETIME starts in 1601, so earlier years cannot be converted and use the current offset
  // below.
  if (p.Year >= 1601 && p.Year <= 9999) {
    SYSTEMTIME local = {};
    local.wYear = static_cast<WORD>(p.Year);
    local.wMonth = static_cast<WORD>(p.Month);
    local.wDay = static_cast<WORD>(p.Day);
    local.wHour = static_cast<WORD>(p.Hour);
    local.wMinute = static_cast<WORD>(p.Minute);
    local.wSecond = static_cast<WORD>(p.Second);
    SYSTEMTIME utc;
    // The difference is in units of 100 ns, 600000000 to the minute: 14:00 local against 12:00 UTC
    // gives 120.
    if (TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc))
      return static_cast<int32_t>((FileTimeValue(local) - FileTimeValue(utc)) / 600000000);
  }
  TIME_ZONE_INFORMATION zone;
  const DWORD kind = GetTimeZoneInformation(&zone);
  LONG bias = zone.Bias;
  if (kind == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
  else if (kind == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
  // Windows defines UTC as local time plus bias, hence the sign change: -60 with a daylight bias
  // of -60 gives 120.
  return static_cast<int32_t>(-bias);
}
