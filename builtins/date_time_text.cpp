// The date-time format language, the mail header date and the readers of
// date and time texts.
#include "builtins/date_time_text.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "builtins/date_time_values.h"

namespace {

// Writes date-time values as text by a small format language and reads date and time texts back.
// FormatDateTimeText decodes the value once and walks the format from left to right, while
// FormatField reports how many characters each field used up; MailDateText runs the same walk with
// English names. The readers split the text at the locale's separator, take each field through
// ReadNumber and leave the range checks to EncodeDay and EncodeTime. Letters are folded for ASCII
// only, so the C runtime's locale has no influence on them.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// The decimal text of value with at least `width` digits.
std::string Padded(int64_t value, int width) {
  // The width counts a minus sign too: -5 at width 4 gives "-005".
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
  return buffer;
}

// Length of the run of the same letter (either case) from position i.
size_t RunLength(const std::string& text, size_t i) {
  size_t end = i + 1;
  while (end < text.size() && LowerAscii(text[end]) == LowerAscii(text[i])) ++end;
  return end - i;
}

// One field of the format: the text it stands for and how many characters
// of the format it takes.
size_t FormatField(char letter, size_t run, const TDateTimeParts& p, int32_t weekday,
                   const TDateTimeLocale& locale, std::string& out) {
  // Takes two letters at most, and the caller formats the rest as a new field: hour 9 under "hhh"
  // gives "09" and then "9".
  const auto number = [&](int64_t value, size_t taken) {
    out += Padded(value, taken >= 2 ? 2 : 1);
    return std::min<size_t>(run, 2);
  };
  switch (letter) {
    case 'd': {
      const size_t taken = std::min<size_t>(run, 4);
      if (taken == 3) out += locale.ShortDayNames[weekday - 1];
      else if (taken == 4) out += locale.LongDayNames[weekday - 1];
      else number(p.Day, taken);
      return taken;
    }
    case 'm': {
      const size_t taken = std::min<size_t>(run, 4);
      if (taken == 3) out += locale.ShortMonthNames[p.Month - 1];
      else if (taken == 4) out += locale.LongMonthNames[p.Month - 1];
      else number(p.Month, taken);
      return taken;
    }
    case 'y':
      // The second remainder keeps years before 0 positive: -5 gives 95. Unlike the other letters,
      // a run of y is used up whole, whatever its length.
      if (run <= 2) out += Padded((p.Year % 100 + 100) % 100, 2);
      else out += Padded(p.Year, 4);
      return run;
    case 'h': return number(p.Hour, run);
    case 'n': return number(p.Minute, run);
    case 's': return number(p.Second, run);
    case 'z':
      // Two letters are two separate fields: 7 ms gives "77" for "zz" but "007" for "zzz".
      out += Padded(p.Millisecond, run >= 3 ? 3 : 1);
      return run >= 3 ? 3 : 1;
    // Zero tells FormatDateTimeText that the character is no field and must be copied.
    default: return 0;
  }
}

// The text split at every occurrence of the separator.
std::vector<std::string> SplitAt(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The separator must not be empty, because the search would then never advance; both readers
  // check this first. Adjacent separators give an empty part, which ReadNumber refuses.
  for (size_t at; (at = text.find(separator, start)) != std::string::npos;
       start = at + separator.size())
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

// A number of one to nine digits with blanks around it; its digit count.
bool ReadNumber(const std::string& text, int32_t& value, size_t& digits) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const size_t last = text.find_last_not_of(' ');
  // Leading zeros count as digits, which lets ReadDateText tell the year "0008" (8) from "08"
  // (2008 with a window up to 2049).
  digits = last - first + 1;
  // Nine digits stay below the int32_t limit, so the sum below cannot overflow.
  if (digits > 9) return false;
  value = 0;
  for (size_t i = first; i <= last; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

const TDateTimeLocale& EnglishDateTimeLocale() {
  static const TDateTimeLocale english = {
      {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"},
      {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},
      {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
      {"January", "February", "March", "April", "May", "June", "July", "August", "September",
       "October", "November", "December"},
      "/",
      ":",
      "MDY",
      2049,
  };
  return english;
}

std::string FormatDateTimeText(const std::string& format, double value,
                               const TDateTimeLocale& locale) {
  const TDateTimeParts parts = DecodeDateTime(value);
  // IsoWeekday rounds to milliseconds just as DecodeDateTime does, so a time that rounds up to
  // midnight shows the new date with its own weekday.
  const int32_t weekday = IsoWeekday(value);
  std::string out;
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c == '"' || c == '\'') {
      // A quote that is never closed runs to the end of the format; i then lies past the end and
      // the loop stops.
      const size_t close = std::min(format.find(c, i + 1), format.size());
      out.append(format, i + 1, close - i - 1);
      i = close + 1;
    } else if (c == '/') {
      out += locale.DateSeparator;
      ++i;
    } else if (c == ':') {
      out += locale.TimeSeparator;
      ++i;
    } else if (const size_t taken =
                   FormatField(LowerAscii(c), RunLength(format, i), parts, weekday, locale, out)) {
      i += taken;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

std::string MailDateText(double value, int32_t zoneOffsetMinutes) {
  // The sign is written apart so that hours and minutes are both positive: -210 gives "-0330".
  const int32_t magnitude = zoneOffsetMinutes < 0 ? -zoneOffsetMinutes : zoneOffsetMinutes;
  // The offset is only printed; the value must already be in the local time of that zone.
  return FormatDateTimeText("ddd, d mmm yyyy hh:nn:ss ", value, EnglishDateTimeLocale()) +
         (zoneOffsetMinutes < 0 ? "-" : "+") + Padded(magnitude / 60, 2) +
         Padded(magnitude % 60, 2);
}

bool ReadDateText(const std::string& text, const TDateTimeLocale& locale, int32_t currentYear,
                  int64_t& day) {
  if (locale.DateSeparator.empty()) return false;
  const std::vector<std::string> fields = SplitAt(text, locale.DateSeparator);
  if (fields.size() != 2 && fields.size() != 3) return false;
  // The letters of the fields as written: all three, or day and month.
  std::string order = locale.DateOrder;
  // Without a year the other two letters keep their order: "YMD" becomes "MD".
  if (fields.size() == 2) order.erase(std::remove(order.begin(), order.end(), 'Y'), order.end());
  if (order.size() != fields.size()) return false;
  int32_t year = currentYear, month = 0, dayOfMonth = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    int32_t value;
    size_t digits;
    if (!ReadNumber(fields[i], value, digits)) return false;
    if (order[i] == 'D') dayOfMonth = value;
    else if (order[i] == 'M') month = value;
    else if (digits <= 2) {
      const int32_t max = locale.TwoDigitYearMax;
      // The year is first put in the century of the window's end, then moved back if it lies
      // beyond: with 2049, "49" gives 2049, while "50" gives 2050 and so 1950.
      year = max / 100 * 100 + value;
      if (year > max) year -= 100;
    } else {
      year = value;
    }
  }
  // Month and day are checked only here; day stays untouched when the date is refused.
  return EncodeDay(year, month, dayOfMonth, day);
}

bool ReadTimeText(const std::string& text, const TDateTimeLocale& locale, double& time) {
  if (locale.TimeSeparator.empty()) return false;
  std::vector<std::string> fields = SplitAt(text, locale.TimeSeparator);
  if (fields.size() != 2 && fields.size() != 3) return false;
  int32_t millisecond = 0;
  std::string& last = fields.back();
  // Only a seconds field may carry a fraction; in "14:05.5" the point stays in the minute and
  // ReadNumber refuses it.
  const size_t point = fields.size() == 3 ? last.find('.') : std::string::npos;
  if (point != std::string::npos) {
    std::string fraction = last.substr(point + 1);
    // last refers to the field itself, so this leaves just the whole seconds for the loop below.
    last.resize(point);
    size_t digits;
    if (fraction.empty() || fraction.size() > 3 || fraction.front() == ' ' ||
        !ReadNumber(fraction, millisecond, digits))
      return false;
    // Scales by the digits written: "5" is 500 ms, "05" is 50 ms.
    for (; digits < 3; ++digits) millisecond *= 10;
  }
  int32_t values[3] = {0, 0, 0};
  for (size_t i = 0; i < fields.size(); ++i) {
    size_t digits;
    if (!ReadNumber(fields[i], values[i], digits)) return false;
  }
  return EncodeTime(values[0], values[1], values[2], millisecond, time);
}
