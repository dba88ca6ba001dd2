// Unit tests of the colour functions, the date texts CTOD$ and DTOC$, IF,
// TAB and GETENV$, through the real function dispatcher at error level -3.
#include <windows.h>

#include <string>

#include "core/message_table.h"
#include "core/settings.h"
#include "dispatch_fixture.h"
#include "gui/main_window.h"
#include "gui/text_screen.h"
#include "tests/unit/intl_date_setting.h"

namespace {

using OtherValueFunctions = DispatchTest;

TEST_F(OtherValueFunctions, ColoursInBothModes) {
  CheckCases({
      {"RGB(255, 0, 0)", "255", VT_INT},
      {"RGB(300, 0, 0)", "255", VT_INT},
      {"RGB(-5, 0, 0)", "0", VT_INT},
      {"RGB(0, 0, 255)", "16711680", VT_INT},
      {"RGB(1, 2, 3)", "197121", VT_INT},
      {"GETRVALUE(RGB(10, 20, 30))", "10", VT_INT},
      {"GETGVALUE(RGB(10, 20, 30))", "20", VT_INT},
      {"GETBVALUE(RGB(10, 20, 30))", "30", VT_INT},
  });
  Settings.TrueColor = 0;
  CheckCases({
      {"RGB(31, 31, 31)", "32767", VT_INT},
      {"RGB(40, 1, 2)", "2111", VT_INT},
      // red in bits 0-4, blue in 5-9, green in 10-14; red and blue above 1
      // come back one less.
      {"GETRVALUE(7)", "6", VT_INT},
      {"GETRVALUE(1)", "1", VT_INT},
      {"GETBVALUE(5 * 32)", "4", VT_INT},
      {"GETGVALUE(9 * 1024 + 5 * 32)", "9", VT_INT},
  });
}

TEST_F(OtherValueFunctions, GetPixelReadsTheDrawingContext) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  SetPixel(memory, 1, 1, RGB(200, 100, 50));
  const HDC savedDC = DrawDC;
  DrawDC = memory;
  CheckCases({
      {"GETPIXEL(1, 1)", "3302600", VT_LONG},
      {"GETPIXEL(-1, -1)", "-1", VT_LONG},  // CLR_INVALID
  });
  Settings.TrueColor = 0;
  // ((100 and 0xF8) shl 7) or ((50 and 0xF8) shl 2) or (200 shr 3)
  CheckCases({{"GETPIXEL(1, 1)", "12505", VT_LONG}});
  DrawDC = savedDC;
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

TEST_F(OtherValueFunctions, DateTextsFollowTheShortDateFormat) {
  TIntlDateSetting saved;
  TIntlDateSetting::Set(".", "dd.MM.yyyy");
  CheckCases({
      {"CTOD$(\" 24.12.2008 \")", "20081224", VT_STRING},
      {"DTOC$(\"20081224\")", "24.12.2008", VT_STRING},
      {"DTOC$(\"20080230\")", "", VT_STRING},
      {"DTOC$(\"2008ab24\")", "", VT_STRING},
      {"CTOD$(\"24.12.200\")", "2001224", VT_STRING, Err::WarnCtodType},
      {"DTOC$(\"2008122\")", "02.12.2008", VT_STRING, Err::WarnDtocType},
  });
  EXPECT_EQ(Eval("CTOD$(\"24.12.2008\")").IntValue, 20081224);  // its integer form
  TIntlDateSetting::Set("/", "M/d/yyyy");
  CheckCases({
      {"CTOD$(\"12/24/2008\")", "20081224", VT_STRING},
      {"DTOC$(\"20081224\")", "12/24/2008", VT_STRING},
  });
  TIntlDateSetting::Set("-", "yyyy-MM-dd");
  CheckCases({{"CTOD$(\"2008-12-24\")", "20081224", VT_STRING}});
}

TEST_F(OtherValueFunctions, IfEvaluatesOnlyTheChosenValue) {
  CheckCases({
      {"IF(0, NOSUCH(1), 1)", "1", 0},
      {"IF(1, \"a\", NOSUCH(1))", "a", VT_STRING},
      {"IF(2 > 1, 2.5, 0) * 2", "5.000000", VT_FLOAT},
      {"IF(0.5, 1, 2)", "2", 0},  // the integer form of the condition
      {"IF(\"x\", 1, IF(1, 3, 4))", "3", 0},
  });
}

// Values of every length up to the longest the system keeps (32,766
// characters), short and long; a missing name reads as empty.
TEST_F(OtherValueFunctions, EnvironmentValuesOfEveryLength) {
  for (const size_t length : {size_t(0), size_t(1), size_t(255), size_t(256), size_t(5000),
                              size_t(32766)}) {
    const std::string value(length, 'v');
    ASSERT_TRUE(SetEnvironmentVariableA("TOLMIC_TEST_VALUE", length ? value.c_str() : nullptr) ||
                length == 0);
    EXPECT_EQ(Eval("LEN(GETENV$(\"TOLMIC_TEST_VALUE\"))").IntValue, int32_t(length));
    EXPECT_EQ(Eval("GETENV$(\"TOLMIC_TEST_VALUE\") = MKSTR$(\"v\", " + std::to_string(length) + ")")
                  .IntValue,
              1);
  }
  SetEnvironmentVariableA("TOLMIC_TEST_VALUE", nullptr);
}

TEST_F(OtherValueFunctions, TabMovesTheTextCursor) {
  const int32_t savedX = TextCursorX, savedY = TextCursorY;
  TextCursorX = 9;  // column 10 of row 3
  TextCursorY = 2;
  CheckCases({{"TAB(5)", "", VT_STRING}});
  EXPECT_EQ(TextCursorX, 4);
  EXPECT_EQ(TextCursorY, 3);
  Eval("TAB(12)");
  EXPECT_EQ(TextCursorX, 11);
  EXPECT_EQ(TextCursorY, 3);
  TextCursorX = savedX;
  TextCursorY = savedY;
}

}  // namespace
