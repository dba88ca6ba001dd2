// Unit tests of the main text window's text screen: wrap and scroll, the
// control characters, what the cell buffers and the backing bitmap hold after
// output, TBOX frames, and repainting by the AUTOPAINT setting.
#include "gui/text_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/opengl_window.h"
#include "gui/text_fonts.h"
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

// The client area of a context as 32-bit pixels, row by row.
std::vector<uint32_t> ClientPixels(HDC dc) {
  RECT client;
  GetClientRect(MainWindow, &client);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = client.right;
  bi.bmiHeader.biHeight = -client.bottom;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC copy = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(copy, dib);
  BitBlt(copy, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  GdiFlush();
  const uint32_t* first = static_cast<const uint32_t*>(bits);
  std::vector<uint32_t> pixels(first, first + client.right * client.bottom);
  SelectObject(copy, previous);
  DeleteDC(copy);
  DeleteObject(dib);
  return pixels;
}

// Lines that scroll the screen several times, written as one write and as
// one write per character, in two colour pairs: the window holds what the
// backing bitmap holds, and the strip uncovered at the bottom of the client
// area has the background colour.
TEST_F(TextScreen, ScrolledWindowEqualsTheBackingBitmap) {
  std::string lines;
  for (int i = 0; i < TextRows + 5; ++i) lines += "Zeile " + std::to_string(i) + "\n";
  for (int pass = 0; pass < 4; ++pass) {
    SetTextColorIndex(pass < 2 ? 0 : 14);
    SetBackColorIndex(pass < 2 ? 15 : 1);
    SetTextCursor(0, TextRows - 2);
    if (pass % 2 == 0) {
      const std::vector<uint8_t> attrs(lines.size(), TextAttr), fonts(lines.size(), TextFontIndex);
      WriteTextChars(fonts.data(), attrs.data(), lines.data(), static_cast<int>(lines.size()));
    } else {
      Write(lines);
    }
    EXPECT_EQ(RowText(TextRows - 2).substr(0, 8), "Zeile " + std::to_string(TextRows + 4)) << pass;
    EXPECT_EQ(RowText(TextRows - 1), std::string(TextColumns, ' '));
    EXPECT_TRUE(ClientPixels(MainWindowDC) == ClientPixels(MainBackingDC)) << pass;
    RECT client;
    GetClientRect(MainWindow, &client);
    EXPECT_EQ(GetPixel(MainWindowDC, client.right - 1, client.bottom - 1),
              TextPalette[TextAttr >> 4]) << pass;
  }
}

// While the program paints its window itself, each scroll still asks it to
// (ScrollWindow and the repaint it triggers).
TEST_F(TextScreen, ScrollWithAutoPaintZeroReportsTheRepaint) {
  Settings.AutoPaint = 0;
  SetTextCursor(0, TextRows - 1);
  WmPaintSeen = false;
  Write("A\n");
  EXPECT_TRUE(WmPaintSeen);
  EXPECT_GT(InkInCell(MainWindowDC, 0, TextRows - 2), 0);
}

// A child window on the client area moves up with the scrolled text.
TEST_F(TextScreen, ScrollMovesChildWindowsWithTheText) {
  HWND child = CreateWindowExA(0, "STATIC", "x", WS_CHILD | WS_VISIBLE, 100, 200, 40, 20,
                               MainWindow, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(child, nullptr);
  SetTextCursor(0, TextRows - 1);
  Write("A\nB\n");
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, MainWindow, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.top, 200 - 2 * CellHeight);
  DestroyWindow(child);
  MainWindow = MainWindowAtCreation;
}

// Pixels drawn into the window alone (as OpenGL draws into it) move up with
// the scrolled text while OpenGL draws into the main window.
TEST_F(TextScreen, ScrollMovesWhatOpenGlDrewIntoTheWindow) {
  GlWindow = MainWindow;
  RECT square = {200, 200, 210, 210};
  FillRect(MainWindowDC, &square, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetTextCursor(0, TextRows - 1);
  Write("A\n");
  GlWindow = nullptr;
  EXPECT_EQ(GetPixel(MainWindowDC, 205, 205 - CellHeight), RGB(0, 0, 0));
}

TEST_F(TextScreen, RepaintAfterScrollingShowsTheScreenText) {
  SetTextCursor(0, TextRows - 1);
  Write("S\n");
  RepaintMainWindow();
  EXPECT_GT(InkInCell(MainWindowDC, 0, TextRows - 2), 0);
  EXPECT_EQ(InkInCell(MainWindowDC, 0, TextRows - 1), 0);
}

// The text fonts are the system's raster fonts (or a raster stand-in), never a
// scalable face that GDI picked from the fonts the machine happens to have.
TEST_F(TextScreen, TextFontsAreRasterFonts) {
  HDC dc = CreateCompatibleDC(nullptr);
  for (int index = 0; index < 4; ++index) {
    HGDIOBJ previous = SelectObject(dc, TextFont(index));
    TEXTMETRICA tm = {};
    char face[LF_FACESIZE] = {};
    GetTextMetricsA(dc, &tm);
    GetTextFaceA(dc, sizeof face, face);
    SelectObject(dc, previous);
    EXPECT_EQ(tm.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE), 0) << index << " " << face;
  }
  DeleteDC(dc);
}

// The cells of the grid lie inside the client area, so that everything
// written into the grid is seen.
TEST_F(TextScreen, CellGridLiesInsideTheClientArea) {
  RECT client;
  GetClientRect(MainWindow, &client);
  EXPECT_LE(TextColumns * CellWidth, client.right);
  EXPECT_LE(TextRows * CellHeight, client.bottom);
}

// Draws the characters 32 to 255 alone into every other cell of every other
// row of a white screen and counts the ink that lies in the cells between
// them.
int InkBesideLoneCharacters(const std::function<void(int column, int row, char c)>& draw) {
  WipeTextScreen();
  int next = 32;
  for (int row = 1; row + 1 < TextRows && next < 256; row += 2)
    for (int column = 1; column + 1 < TextColumns && next < 256; column += 2)
      draw(column, row, static_cast<char>(next++));
  EXPECT_EQ(next, 256);
  RECT client;
  GetClientRect(MainWindow, &client);
  const std::vector<uint32_t> pixels = ClientPixels(MainBackingDC);
  int ink = 0;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) {
      const bool drawnCell = (x / CellWidth) % 2 == 1 && (y / CellHeight) % 2 == 1;
      if (!drawnCell && (pixels[y * client.right + x] & 0xFFFFFF) != 0xFFFFFF) ++ink;
    }
  return ink;
}

// A character written or drawn at a cell (PRINT, TBOX) draws inside that
// cell, in every text font, whatever the font's glyphs.
TEST_F(TextScreen, EachCharacterStaysInsideItsCell) {
  for (int font = 0; font < 4; ++font) {
    EXPECT_EQ(InkBesideLoneCharacters([font](int column, int row, char c) {
                TextFontIndex = static_cast<uint8_t>(font);
                SetTextCursor(column, row);
                WriteTextChar(c);
              }),
              0)
        << "written in font " << font;
    EXPECT_EQ(InkBesideLoneCharacters([font](int column, int row, char c) {
                DrawTextAtCell(column + 1, row + 1, 1, std::string(1, c), font);
              }),
              0)
        << "drawn at the cell in font " << font;
  }
  TextFontIndex = 0;
}

}  // namespace
