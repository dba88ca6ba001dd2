// Unit tests of the system variables: numbers written with a base prefix,
// DEF constants, the reads that consume what they report, and values that
// come from Windows.
#include <windows.h>

#include <cmath>

#include "core/message_table.h"
#include "core/system_vars.h"
#include "dispatch_fixture.h"
#include "gui/window_capture.h"

namespace {

// Evaluates system variables by name and compares text, value type and error number with what is
// expected. A name whose characters after the prefix are all digits of that prefix's base is read
// as a number before any DEF constant is looked up. Variables that reset on reading are read
// twice, and values from Windows are compared with the same system call made directly.
TEST_F(DispatchTest, BaseNumbersAndDefConstants) {
  Load({
      "DEF $ABC never read",
      "DEF %COUNT 10",
      "DEF %HEXCOUNT $10",
      "DEF $TITLE \"Titel\"",
      "DEF $HALFQUOTED \"Titel",
      "def !HALF 2.75",
      "DEF %NOVALUE",
  });
  // The prefix sets the base: $1F is 1*16+15 = 31, &17 is 8+7 = 15, %101 is 4+1 = 5. In %12 the 2
  // is no binary digit, so it is sought as a name and fails.
  CheckCases({
      {"$1F", "31", VT_INT64, 0},
      {"&17", "15", VT_INT64, 0},
      {"%101", "5", VT_INT64, 0},
      {"$ffff", "65535", VT_INT64, 0},
      {"$", "0", VT_INT64, 0},
      {"$ABC", "2748", VT_INT64, 0},  // a number first: the constant is never reached
      {"%12", nullptr, VT_INT, Err::UnknownSystemVar},
      {"%COUNT", "10", VT_INT, 0},
      {"%HEXCOUNT", "16", VT_INT, 0},
      {"$TITLE", "Titel", VT_STRING, 0},
      {"$HALFQUOTED", "\"Titel", VT_STRING, 0},
      {"!HALF", "2.750000", VT_FLOAT, 0},
      {"%NOVALUE", nullptr, VT_INT, Err::UnknownSystemVar},
      {"%NOSUCHNAME", nullptr, VT_INT, Err::UnknownSystemVar},
  });
  // The integer view of 2.75 cuts off the fraction instead of rounding to 3.
  EXPECT_EQ(Eval("!HALF").IntValue, 2);
}

TEST_F(DispatchTest, ReadsThatConsumeWhatTheyReport) {
  // Eval clears the pending error first, so this read goes by hand.
  StatementArgs = "%ERRNUMBER";
  ErrorNumber = 215;
  EvalParam(params_, TermRest, EvalMode::Any);
  EXPECT_EQ(EvalResult.IntValue, 215);
  EXPECT_EQ(Eval("%ERRNUMBER").IntValue, 0);

  LeftButtonDown = RightButtonDown = true;
  // This read leaves the button flags alone, as the next line still gets 1. The first %MOUSEKEY
  // then clears both buttons, so the second gives 0.
  EXPECT_EQ(Eval("%MOUSEPRESSED").IntValue, 1);
  EXPECT_EQ(Eval("%MOUSEKEY").IntValue, 1);
  EXPECT_EQ(Eval("%MOUSEKEY").IntValue, 0);

  NotifyFlag = true;
  EXPECT_EQ(Eval("%WMNOTIFY").IntValue, 1);
  EXPECT_EQ(Eval("%WMNOTIFY").IntValue, 0);
}

TEST_F(DispatchTest, ValuesFromWindows) {
  EXPECT_EQ(Eval("$TOLMVER").Text, "0.9-32");
  EXPECT_EQ(Eval("&PID").IntValue, int32_t(GetCurrentProcessId()));
  EXPECT_EQ(Eval("%HINSTANCE").ValueType, VT_INT64);
  EXPECT_EQ(Eval("%HWND").ValueType, VT_INT64);
  EXPECT_EQ(Eval("%MWND").Int64Value, Eval("&MWND").Int64Value);
  EXPECT_EQ(Eval("%MAXX").IntValue, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(Eval("%CYCAPTION").IntValue, GetSystemMetrics(SM_CYCAPTION));

  // !NOW counts whole days since 30.12.1899.
  SYSTEMTIME now;
  GetLocalTime(&now);
  FILETIME start{}, today{};
  // The third field is the day of the week, which the conversion ignores; the 30 is the day.
  SYSTEMTIME epoch{1899, 12, 0, 30, 0, 0, 0, 0};
  SystemTimeToFileTime(&epoch, &start);
  // Both times now stand at midnight, so their difference is a whole number of days.
  now.wHour = now.wMinute = now.wSecond = now.wMilliseconds = 0;
  SystemTimeToFileTime(&now, &today);
  const auto ticks = [](const FILETIME& f) {
    return (int64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime;
  };
  // FILETIME counts units of 100 ns: 86400 seconds times 10,000,000 makes 864000000000 a day.
  const int64_t days = (ticks(today) - ticks(start)) / 864000000000LL;
  const TRPar& r = Eval("!NOW");
  EXPECT_EQ(r.ValueType, VT_FLOAT);
  EXPECT_EQ(int64_t(std::floor(r.FloatValue)), days);

  char directory[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, directory);
  EXPECT_EQ(Eval("$CURRENTDIR").Text, directory);
  EXPECT_EQ(Eval("$DRIVE").Text, std::string(directory, 2));
  EXPECT_EQ(ErrorNumber, 0);
}

}  // namespace
