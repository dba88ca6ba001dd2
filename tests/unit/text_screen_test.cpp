// Unit tests of the main text window's text screen: wrap and scroll, the
// control characters, what the cell buffers and the backing bitmap hold after
// output, TBOX frames, and repainting by the AUTOPAINT setting.
#include "gui/text_screen.h"

#include <gtest/gtest.h>

#include "gui/window_capture.h"
#include "text_window_env.h"

using namespace testenv;

namespace {

class TextScreen : public ::testing::Test {
 protected:
  void SetUp() override { WipeTextScreen(); }
  void TearDown() override {
    Settings.AutoPaint = 2;
    TextAttr = 0xF0;
  }
};

TEST_F(TextScreen, GridComesFromTheClientArea) {
  RECT client;
  GetClientRect(MainWindow, &client);
  EXPECT_EQ(TextColumns, client.right / 8);
  EXPECT_EQ(TextRows, client.bottom / 13);
  EXPECT_EQ(MaxTextColumns, ScreenPixelWidth / 8);
  EXPECT_EQ(MainWindowAtCreation, MainWindow);
  EXPECT_EQ(MenuWindow, MainWindow);
  EXPECT_TRUE(MainWindowCreated);
}

TEST_F(TextScreen, WritingTheGridWidthWraps) {
  SetTextCursor(0, 2);
  Write(std::string(TextColumns, 'A'));
  EXPECT_EQ(TextCursorX, 0);
  EXPECT_EQ(TextCursorY, 3);
  EXPECT_EQ(RowText(2), std::string(TextColumns, 'A'));
  EXPECT_EQ(RowText(3), std::string(TextColumns, ' '));
}

TEST_F(TextScreen, WritingTheGridWidthOnTheLastRowScrolls) {
  const int16_t top = ScreenTopRow;
  const int last = TextRows - 1;
  SetTextCursor(0, 1);
  Write("X");                  // row 1 becomes row 0 after the scroll
  SetTextCursor(0, last);
  Write(std::string(TextColumns, 'Z'));
  EXPECT_EQ(TextCursorX, 0);
  EXPECT_EQ(TextCursorY, last);
  EXPECT_EQ(ScreenTopRow, (top + 1) % TextRows);
  EXPECT_EQ(RowText(0)[0], 'X');
  EXPECT_EQ(RowText(last - 1), std::string(TextColumns, 'Z'));
  EXPECT_EQ(RowText(last), std::string(TextColumns, ' '));
  // The backing bitmap moved with the window.
  EXPECT_GT(InkInCell(MainBackingDC, 0, 0), 0);
  EXPECT_EQ(InkInCell(MainBackingDC, 0, 1), 0);
  EXPECT_GT(InkInCell(MainBackingDC, 5, last - 1), 0);
  EXPECT_EQ(InkInCell(MainBackingDC, 5, last), 0);
}

TEST_F(TextScreen, ControlCharacters) {
  SetTextCursor(0, 4);
  Write("\b");  // at column 0: nothing
  EXPECT_EQ(TextCursorX, 0);
  Write("AB\b");
  EXPECT_EQ(TextCursorX, 1);
  EXPECT_EQ(RowText(4).substr(0, 2), "A ");
  EXPECT_GT(InkInCell(MainBackingDC, 0, 4), 0);
  EXPECT_EQ(InkInCell(MainBackingDC, 1, 4), 0);

  Write("\r");
  EXPECT_EQ(TextCursorX, 1);
  EXPECT_EQ(TextCursorY, 4);
  Write("\a");  // beeps, stores nothing
  EXPECT_EQ(TextCursorX, 1);
  EXPECT_EQ(RowText(4)[1], ' ');
  Write("\n");
  EXPECT_EQ(TextCursorX, 0);
  EXPECT_EQ(TextCursorY, 5);
  Write("\t");  // any other byte is stored
  EXPECT_EQ(RowText(5)[0], '\t');
}

TEST_F(TextScreen, CellsKeepCharacterAttributeAndFont) {
  const char text[] = {'a', 'b', 'c'};
  const uint8_t attrs[] = {0x1E, 0x2D, 0x3C};
  const uint8_t fonts[] = {0, 1, 2};
  SetTextCursor(3, 6);
  WriteTextChars(fonts, attrs, text, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(*ScreenCharPtr(3 + i, 6), static_cast<uint8_t>(text[i]));
    EXPECT_EQ(*ScreenAttrPtr(3 + i, 6), attrs[i]);
    EXPECT_EQ(*ScreenFontPtr(3 + i, 6), fonts[i]);
  }
  EXPECT_EQ(GetTextColumn(), 7);
  EXPECT_EQ(GetTextRow(), 7);
}

TEST_F(TextScreen, TextIsDrawnInTheCurrentColoursIntoWindowAndBacking) {
  SetTextColorIndex(12);  // red
  SetBackColorIndex(14);  // yellow
  EXPECT_EQ(TextAttr, 0xEC);
  SetTextCursor(2, 7);
  Write("W");
  for (HDC dc : {MainBackingDC, MainWindowDC}) {
    EXPECT_TRUE(CellHasColour(dc, 2, 7, RGB(255, 0, 0)));
    EXPECT_TRUE(CellHasColour(dc, 2, 7, RGB(255, 255, 0)));
  }
  EXPECT_EQ(InkInCell(MainBackingDC, 3, 7), 0);
}

TEST_F(TextScreen, CursorSettersClamp) {
  GotoTextCell(TextColumns + 50, TextRows + 50);
  EXPECT_EQ(TextCursorX, TextColumns - 1);
  EXPECT_EQ(TextCursorY, TextRows - 1);
  SetTextCursor(-4, -4);
  EXPECT_EQ(TextCursorX, 0);
  EXPECT_EQ(TextCursorY, 0);
}

TEST_F(TextScreen, ClearBlanksTheCellsAndHomesTheCursor) {
  SetTextCursor(0, 3);
  Write("hello");
  TextAttr = 0x1F;
  ClearTextScreen();
  EXPECT_EQ(RowText(3), std::string(TextColumns, ' '));
  EXPECT_EQ(*ScreenAttrPtr(0, 3), 0x1F);
  EXPECT_EQ(TextCursorX, 0);
  EXPECT_EQ(TextCursorY, 0);
}

TEST_F(TextScreen, BoxOfThreeByThreeFramesOneBlankCell) {
  DrawTextBox(6, 11, 3, 'd', 3);  // 1-based row 6, column 11
  for (int r = 5; r <= 7; ++r)
    for (int c = 10; c <= 12; ++c) {
      if (r == 6 && c == 11) {
        EXPECT_EQ(InkInCell(MainBackingDC, c, r), 0);
      } else {
        EXPECT_GT(InkInCell(MainBackingDC, c, r), 0) << c << "," << r;
      }
    }
  EXPECT_EQ(TextCursorX, 11);
  EXPECT_EQ(TextCursorY, 6);
  EXPECT_EQ(RowText(5).substr(10, 3), "   ");  // boxes are not stored in the cells
}

TEST_F(TextScreen, BoxAtTheGridCornerUsesTheLastColumnAndRow) {
  DrawTextBox(TextRows - 2, TextColumns - 2, 3, 'J', 3);
  EXPECT_GT(InkInCell(MainBackingDC, TextColumns - 1, TextRows - 1), 0);
  EXPECT_GT(InkInCell(MainBackingDC, TextColumns - 1, TextRows - 3), 0);
  EXPECT_EQ(InkInCell(MainBackingDC, TextColumns - 2, TextRows - 2), 0);
}

TEST_F(TextScreen, BoxOfAnUnknownStyleIsBlank) {
  DrawTextBox(10, 20, 3, 'K', 3);
  ASSERT_GT(InkInCell(MainBackingDC, 19, 9), 0);
  DrawTextBox(10, 20, 3, 'n', 3);
  for (int r = 9; r <= 11; ++r)
    for (int c = 19; c <= 21; ++c) EXPECT_EQ(InkInCell(MainBackingDC, c, r), 0) << c << "," << r;
}

// Paints black over the window itself only, then asks for a repaint.
void SpoilWindowAndRepaint() {
  RECT r = {0, 0, 40, 40};
  FillRect(MainWindowDC, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  InvalidateRect(MainWindow, nullptr, FALSE);
  UpdateWindow(MainWindow);
}

TEST_F(TextScreen, AutoPaintZeroOnlySetsTheRepaintFlag) {
  Settings.AutoPaint = 0;
  WmPaintSeen = false;
  SpoilWindowAndRepaint();
  EXPECT_TRUE(WmPaintSeen);
  EXPECT_EQ(GetPixel(MainWindowDC, 5, 5), RGB(0, 0, 0));
}

TEST_F(TextScreen, AutoPaintRepaintsFromTheBackingBitmap) {
  Settings.AutoPaint = 1;
  WmPaintSeen = false;
  SpoilWindowAndRepaint();
  EXPECT_FALSE(WmPaintSeen);
  EXPECT_EQ(GetPixel(MainWindowDC, 5, 5), RGB(255, 255, 255));
}

TEST_F(TextScreen, RepaintAfterScrollingShowsTheScreenText) {
  SetTextCursor(0, TextRows - 1);
  Write("S\n");
  RepaintMainWindow();
  EXPECT_GT(InkInCell(MainWindowDC, 0, TextRows - 2), 0);
  EXPECT_EQ(InkInCell(MainWindowDC, 0, TextRows - 1), 0);
}

}  // namespace
