// Unit tests of the DT members through the evaluator: the value types of
// their results, the errors 299 and 2007 (and the argument errors) with the
// values that go with them, and the user's locale checked against the
// system's own date and time texts.
#include <windows.h>

#include <string>

#include "builtins/date_time_values.h"
#include "core/message_table.h"
#include "dispatch_fixture.h"

namespace {

class DtFunctionsTest : public DispatchTest {};

// 3 March 2008, 14:05:09.007, a Monday.
const SYSTEMTIME Moment = {2008, 3, 1, 3, 14, 5, 9, 7};
const char MomentValue[] = "39510.58690980324";

std::string DateFormatText(DWORD flags, const char* picture) {
  char buffer[128] = {};
  GetDateFormatA(LOCALE_USER_DEFAULT, flags, &Moment, picture, buffer, sizeof buffer);
  return buffer;
}

TEST_F(DtFunctionsTest, ResultTypesAndValues) {
  struct Case {
    const char* expression;
    uint8_t type;
    const char* text;
  } cases[] = {
      {"DT(\"GETYEAR\", 0)", VT_INT, "1899"},
      {"DT(\"getmonth\", 0)", VT_INT, "12"},
      {"DT(\"SETDATE\", 2008, 2, 29)", VT_FLOAT, "39507.000000"},
      {"DT(\"SETDATE\", -1, 7, -1, 39507.25)", VT_FLOAT, "39658.250000"},
      {"DT(\"SETTIME\", 6, 0, 0, 0, 39507.75)", VT_FLOAT, "39507.250000"},
      {"DT(\"SETTIME\", 65535, 30, 65535, 65535, 39507.75)", VT_FLOAT, "39507.770833"},
      {"DT(\"SETDATETIME\", 2008, 2, 29, 18, 0, 0, 0)", VT_FLOAT, "39507.750000"},
      {"DT(\"DAYSBETWEEN\", 1.5, 0.25)", VT_FLOAT, "1.250000"},
      {"DT(\"INCMONTH\", DT(\"SETDATE\", 2008, 1, 31), 1)", VT_FLOAT, "39507.000000"},
      {"DT(\"GETDATE\", 3, 39507)", VT_STRING, "20080229"},
      {"DT(\"GETTIME\", 1, 39507 + 1.5 / 86400)", VT_STRING, "01.500"},
      {"DT(\"DATETIMESTR\", \"yyyy'-'mm\", 39507)", VT_STRING, "2008-02"},
      {"DT(\"COMPARE\", 1, 1 + 0.000000001)", VT_INT, "0"},
      {"DT(\"ISLEAPYEAR\", 39507)", VT_INT, "1"},
      {"DATE$(3, 39507)", VT_STRING, "20080229"},
      {"TIME$(1, 0.5)", VT_STRING, "00.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    const TRPar& r = Eval(c.expression);
    EXPECT_EQ(ErrorNumber, 0) << ErrorText;
    EXPECT_EQ(r.ValueType, c.type);
    EXPECT_EQ(r.Text, c.text);
  }
}

// Failures leave 0.0 and error 299 naming the arguments; a date before
// 1 January 0001 is error 2007 and is used all the same.
TEST_F(DtFunctionsTest, ErrorsAndTheirResults) {
  struct Case {
    const char* expression;
    int32_t error;
    const char* detail;
    const char* text;
  } cases[] = {
      {"DT(\"SETDATE\", 2008, 2, 30)", Err::BadDateTime, "2008, 2, 30", "0.000000"},
      {"DT(\"SETDATE\", \"no date\")", Err::BadDateTime, "no date", "0.000000"},
      {"DT(\"SETTIME\", \"25:00\", 1.5)", Err::BadDateTime, "25:00, 1.500000", "0.000000"},
      {"DT(\"SETDAY\", 39507, 30)", Err::BadDateTime, "39507, 30", "0.000000"},
      {"DT(\"INCDAY\", 2958465, 1)", Err::BadDateTime, "2958465, 1", "0.000000"},
      {"DT(\"INCYEAR\", 39507, 8000)", Err::BadDateTime, "39507, 8000", "0.000000"},
      {"DT(\"SETDATETIME\", 2008, 1, 1, 24, 0, 0, 0)", Err::BadDateTime,
       "2008, 1, 1, 24, 0, 0, 0", "0.000000"},
      {"DT(\"GETDATE\", 3, -693594)", Err::DateBeforeYearOne, "", "00001231"},
      {"DT(\"DATETIMESTR\", \"yyyy\", -693594)", Err::DateBeforeYearOne, "", "0000"},
      {"DT(\"GETDATE\", 3, -693593.5)", 0, "", "00010101"},  // noon of the first day
      {"DT(\"SETDATE\", 2008)", Err::WrongParamType, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    const TRPar& r = Eval(c.expression);
    EXPECT_EQ(ErrorNumber, c.error);
    if (c.detail) {
      EXPECT_EQ(ErrorText, c.detail);
    }
    if (c.text) {
      EXPECT_EQ(r.Text, c.text);
    }
  }
}

// Names come from the locale as the system's own date texts use them, and
// the system's short date and time texts read back.
TEST_F(DtFunctionsTest, UserLocaleAgreesWithTheSystemsTexts) {
  EXPECT_EQ(Eval("DT(\"DATETIMESTR\", \"dddd, d mmmm yyyy; ddd mmm\", " +
                 std::string(MomentValue) + ")")
                .Text,
            DateFormatText(0, "dddd, d MMMM yyyy; ddd MMM"));

  const std::string shortDate = DateFormatText(DATE_SHORTDATE, nullptr);
  for (const std::string& text : {shortDate, shortDate + "."}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Eval("DT(\"SETDATE\", \"" + text + "\", 0.75)").FloatValue, 39510.75);
    EXPECT_EQ(ErrorNumber, 0);
  }

  char time[64] = {};
  GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_FORCE24HOURFORMAT | TIME_NOTIMEMARKER, &Moment,
                 nullptr, time, sizeof time);
  Eval(std::string("DT(\"SETTIME\", \"") + time + "\", 39510.2)");
  EXPECT_EQ(ErrorNumber, 0) << time;
  EXPECT_EQ(DecodeDateTime(EvalResult.FloatValue).Day, 3);
  EXPECT_EQ(DecodeDateTime(EvalResult.FloatValue).Minute, 5);
}

// Without a date-time the members take now; the mail date has its fixed
// English shape with the zone offset.
TEST_F(DtFunctionsTest, NowAndTheMailDate) {
  SYSTEMTIME before, after;
  GetLocalTime(&before);
  const std::string today = Eval("DT(\"GETDATE\", 3)").Text;
  GetLocalTime(&after);
  const auto text = [](const SYSTEMTIME& t) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", t.wYear, t.wMonth, t.wDay);
    return std::string(buffer);
  };
  EXPECT_TRUE(today == text(before) || today == text(after)) << today;

  const std::string mail = Eval("DT(\"GETDATE\", 5, " + std::string(MomentValue) + ")").Text;
  ASSERT_EQ(mail.size(), 30u) << mail;
  EXPECT_EQ(mail.substr(0, 25), "Mon, 3 Mar 2008 14:05:09 ");
  EXPECT_TRUE(mail[25] == '+' || mail[25] == '-') << mail;
}

}  // namespace
