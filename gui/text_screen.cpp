// The text screen: cell buffers as a ring of rows, the cursor, colours and
// fonts, and character output with wrap, backspace, bell and scrolling. A
// write repaints the dirty segment of each row it touched in DrawDC and
// BackingDC once. Scrolling moves the backing bitmap at once; the window
// follows before the write returns, either by copying the backing bitmap over
// it once for all the rows the write scrolled or, where the window may hold
// more than the backing bitmap (child windows, OpenGL, the program painting
// itself), by ScrollWindow and a repaint per row. Either way the window is up
// to date when a write returns.
#include "gui/text_screen.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/settings.h"
#include "gui/main_window.h"
#include "gui/opengl_window.h"
#include "gui/text_fonts.h"

int32_t MaxTextColumns = 240, MaxTextRows = 140;
int32_t CellWidth = 8, CellHeight = 13;
int16_t CellAscent = 0;
int32_t TextCursorX = 0, TextCursorY = 0;
int16_t ScreenTopRow = 0;
uint8_t* ScreenChars = nullptr;
uint8_t* ScreenAttrs = nullptr;
uint8_t* ScreenFonts = nullptr;

const COLORREF TextPalette[16] = {
    RGB(0, 0, 0),       RGB(0, 0, 136),   RGB(0, 136, 0),     RGB(136, 0, 136),
    RGB(136, 0, 0),     RGB(0, 136, 136), RGB(136, 136, 0),   RGB(204, 204, 204),
    RGB(68, 68, 68),    RGB(0, 0, 255),   RGB(0, 255, 0),     RGB(255, 0, 255),
    RGB(255, 0, 0),     RGB(0, 255, 255), RGB(255, 255, 0),   RGB(255, 255, 255)};
uint8_t TextAttr = 0xF0;
const int TextFontTable[4] = {ANSI_FIXED_FONT, OEM_FIXED_FONT, SYSTEM_FIXED_FONT, SYSTEM_FIXED_FONT};
uint8_t TextFontIndex = 0;
uint8_t TallestFontIndex = 2;

namespace {

// The dirty part [SegmentStart, SegmentEnd) of the cursor row.
int32_t SegmentStart = 0, SegmentEnd = 0;
// Set from the first scroll of a write whose window may simply copy the
// backing bitmap until the write ends: text then goes to the backing bitmap
// only, and the window takes a copy of it when the write ends.
bool WindowBehind = false;
// Fonts selected before BeginScreenDraw, put back by EndScreenDraw.
HGDIOBJ PreviousDrawFont = nullptr, PreviousBackingFont = nullptr;
HDC ScreenDrawDC = nullptr;  // the window context taken by BeginScreenDraw

void SelectFontBoth(int index) {
  SelectObject(DrawDC, TextFont(index));
  SelectObject(BackingDC, TextFont(index));
}

// Text into the cells of the cursor row from the column on, in both contexts.
void TextOutBoth(int32_t column, const char* text, int length) {
  if (!WindowBehind) DrawTextInCells(DrawDC, column, TextCursorY, 0, text, length);
  if (BackingDC != DrawDC) DrawTextInCells(BackingDC, column, TextCursorY, 0, text, length);
}

size_t CellBufferSize() {
  return static_cast<size_t>(std::max(MaxTextColumns, 0)) * std::max(MaxTextRows, 0);
}

// Index of a cell in the buffers by the ring rule.
size_t CellIndex(int32_t column, int32_t row) {
  int32_t physical = row + ScreenTopRow;
  if (physical >= TextRows) physical -= TextRows;
  return static_cast<size_t>(physical) * TextColumns + column;
}

void StoreCell(int32_t column, int32_t row, uint8_t ch, uint8_t attr, uint8_t font) {
  const size_t i = CellIndex(column, row);
  ScreenChars[i] = ch;
  ScreenAttrs[i] = attr;
  ScreenFonts[i] = font;
}

void BlankCells(size_t first, size_t count) {
  std::memset(ScreenChars + first, ' ', count);
  std::memset(ScreenAttrs + first, TextAttr, count);
  std::memset(ScreenFonts + first, TextFontIndex, count);
}

// Moves the backing bitmap up by one cell like ScrollWindow moves the client
// area, and fills the uncovered strip with the text background colour.
void ScrollBackingBitmap() {
  if (!MainBackingDC) return;
  RECT client = {};
  GetClientRect(MainWindow, &client);
  const int height = client.bottom;
  BitBlt(MainBackingDC, 0, 0, client.right, height - CellHeight, MainBackingDC, 0, CellHeight,
         SRCCOPY);
  RECT strip = {0, height - CellHeight, client.right, height};
  SetDCBrushColor(MainBackingDC, TextPalette[TextAttr >> 4]);
  FillRect(MainBackingDC, &strip, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// Whether the window may simply take a copy of the backing bitmap: it repaints
// itself from it (AUTOPAINT above 0), the text goes into it, OpenGL does not
// draw into the window (its picture is not in the backing bitmap), and no
// child window lies on the client area (ScrollWindow moves children with the
// text, and the copy would cover them).
bool WindowCanCopyBacking() {
  return Settings.AutoPaint > 0 && MainBackingDC && BackingDC == MainBackingDC &&
         MainWindow == MainWindowAtCreation && GlWindow != MainWindow &&
         !GetWindow(MainWindow, GW_CHILD);
}

// Scrolls the grid up by one row: the ring origin advances, the new last row
// is blank, the backing bitmap moves up by one cell, and the window does the
// same at once unless it is left behind until CatchUpWindow.
void ScrollTextScreen() {
  if (++ScreenTopRow >= TextRows) ScreenTopRow = 0;
  BlankCells(CellIndex(0, TextRows - 1), TextColumns);
  ScrollBackingBitmap();
  if (WindowBehind) return;
  ScrollWindow(MainWindow, 0, -CellHeight, nullptr, nullptr);
  UpdateWindow(MainWindow);
}

// Shows the backing bitmap in the window after the scrolls of a write.
void CatchUpWindow() {
  if (!WindowBehind) return;
  WindowBehind = false;
  RECT client = {};
  GetClientRect(MainWindow, &client);
  HDC window = GetDC(MainWindow);
  BitBlt(window, 0, 0, client.right, client.bottom, MainBackingDC, 0, 0, SRCCOPY);
  ReleaseDC(MainWindow, window);
}

}  // namespace

void AllocateTextCells() {
  FreeTextCells();
  const size_t size = CellBufferSize();
  ScreenChars = new uint8_t[size];
  ScreenAttrs = new uint8_t[size];
  ScreenFonts = new uint8_t[size];
  BlankCells(0, size);
}

void FreeTextCells() {
  delete[] ScreenChars;
  delete[] ScreenAttrs;
  delete[] ScreenFonts;
  ScreenChars = ScreenAttrs = ScreenFonts = nullptr;
}

// Fonts 1 up to the tallest known (0 is not measured): the widest character,
// the tallest height less 2 and the largest ascent.
void MeasureTextFonts() {
  BeginScreenDraw();
  CellWidth = 1;
  CellHeight = 1;
  CellAscent = 0;
  const int last = TallestFontIndex;
  for (int i = 1; i <= last; ++i) {
    SelectFontBoth(i);
    TEXTMETRICA tm = {};
    GetTextMetricsA(DrawDC, &tm);
    CellWidth = std::max<int32_t>(CellWidth, tm.tmMaxCharWidth);
    if (tm.tmHeight + tm.tmExternalLeading > CellHeight) {
      CellHeight = tm.tmHeight + tm.tmExternalLeading - 2;
      TallestFontIndex = static_cast<uint8_t>(i);
    }
    CellAscent = static_cast<int16_t>(std::max<LONG>(CellAscent, tm.tmAscent));
  }
  EndScreenDraw();
}

void DrawTextInCells(HDC dc, int32_t column, int32_t row, int dy, const char* text, int length) {
  if (length <= 0) return;
  const RECT cells = {column * CellWidth, row * CellHeight, (column + length) * CellWidth,
                      (row + 1) * CellHeight};
  const std::vector<INT> advances(length, CellWidth);
  ExtTextOutA(dc, cells.left, cells.top + dy, ETO_CLIPPED, &cells, text, length, advances.data());
}

void BeginScreenDraw() {
  ScreenDrawDC = GetDC(MainWindow);
  DrawDC = ScreenDrawDC;
  PreviousDrawFont = SelectObject(DrawDC, TextFont(TextFontIndex));
  PreviousBackingFont = SelectObject(BackingDC, TextFont(TextFontIndex));
  for (HDC dc : {DrawDC, BackingDC}) {
    SetTextColor(dc, TextPalette[TextAttr & 15]);
    SetBkColor(dc, TextPalette[TextAttr >> 4]);
    SetBkMode(dc, OPAQUE);
  }
}

void EndScreenDraw() {
  if (PreviousDrawFont) SelectObject(DrawDC, PreviousDrawFont);
  if (PreviousBackingFont) SelectObject(BackingDC, PreviousBackingFont);
  PreviousDrawFont = PreviousBackingFont = nullptr;
  if (ScreenDrawDC) ReleaseDC(MainWindow, ScreenDrawDC);
  ScreenDrawDC = nullptr;
}

void PaintTextLineSegment(int32_t from, int32_t to) {
  if (from >= to || !ScreenChars) return;
  BeginScreenDraw();
  if (TextFontIndex != TallestFontIndex) {
    // A shorter font must not leave parts of taller text behind.
    const std::string blanks(to - from, ' ');
    SelectFontBoth(TallestFontIndex);
    TextOutBoth(from, blanks.data(), to - from);
    SelectFontBoth(TextFontIndex);
  }
  TextOutBoth(from, reinterpret_cast<const char*>(ScreenChars + CellIndex(from, TextCursorY)),
              to - from);
  EndScreenDraw();
}

namespace {

// Paints the dirty segment of the cursor row and moves the cursor to the
// start of the next row, scrolling at the bottom.
void TextLineFeed() {
  const bool scrolls = TextCursorY + 1 >= TextRows;
  // The window will take a copy of the backing bitmap, the segment included.
  if (scrolls && !WindowBehind && WindowCanCopyBacking()) WindowBehind = true;
  PaintTextLineSegment(SegmentStart, SegmentEnd);
  SegmentStart = SegmentEnd = 0;
  TextCursorX = 0;
  if (++TextCursorY >= TextRows) {
    TextCursorY = TextRows - 1;
    SegmentEnd = TextColumns;  // the next segment paint redraws the new blank row
    ScrollTextScreen();
  }
}

}  // namespace

void WriteTextChars(const uint8_t* fonts, const uint8_t* attrs, const char* chars, int count) {
  EnsureMainWindow();
  if (!ScreenChars) return;
  SegmentStart = SegmentEnd = TextCursorX;
  for (int i = 0; i < count; ++i) {
    const uint8_t c = static_cast<uint8_t>(chars[i]);
    switch (c) {
      case 7:
        MessageBeep(MB_OK);
        break;
      case 8:
        if (TextCursorX >= 1) {
          --TextCursorX;
          StoreCell(TextCursorX, TextCursorY, ' ', TextAttr, TextFontIndex);
          SegmentStart = std::min(SegmentStart, TextCursorX);
        }
        break;
      case 13:
        break;
      case 10:
        TextLineFeed();
        break;
      default:
        StoreCell(TextCursorX, TextCursorY, c, attrs[i], fonts[i]);
        ++TextCursorX;
        SegmentEnd = std::max(SegmentEnd, TextCursorX);
        if (TextCursorX >= TextColumns && TextCursorY < TextRows) TextLineFeed();
        break;
    }
  }
  PaintTextLineSegment(SegmentStart, SegmentEnd);
  CatchUpWindow();
  GotoTextCell(GetTextColumn(), GetTextRow());
}

void WriteTextChar(char c) { WriteTextChars(&TextFontIndex, &TextAttr, &c, 1); }

void ClearTextScreen() {
  EnsureMainWindow();
  if (ScreenChars) BlankCells(0, static_cast<size_t>(TextColumns) * TextRows);
  TextCursorX = TextCursorY = 0;
}

void SetTextCursor(int32_t x, int32_t y) {
  TextCursorX = std::clamp(x, 0, std::max(TextColumns - 1, 0));
  TextCursorY = std::clamp(y, 0, std::max(TextRows - 1, 0));
}

void GotoTextCell(int32_t x, int32_t y) { SetTextCursor(x - 1, y - 1); }
int32_t GetTextColumn() { return TextCursorX + 1; }
int32_t GetTextRow() { return TextCursorY + 1; }

uint8_t* ScreenCharPtr(int32_t column, int32_t row) {
  return ScreenChars ? ScreenChars + CellIndex(column, row) : nullptr;
}
uint8_t* ScreenAttrPtr(int32_t column, int32_t row) {
  return ScreenAttrs ? ScreenAttrs + CellIndex(column, row) : nullptr;
}
uint8_t* ScreenFontPtr(int32_t column, int32_t row) {
  return ScreenFonts ? ScreenFonts + CellIndex(column, row) : nullptr;
}

void SetTextColorIndex(int32_t n) {
  for (HDC dc : {DrawDC, BackingDC}) {
    SetTextColor(dc, TextPalette[n & 15]);
    SetBkMode(dc, OPAQUE);
  }
  TextAttr = static_cast<uint8_t>((TextAttr & 0xF0) | (n & 15));
}

void SetBackColorIndex(int32_t n) {
  for (HDC dc : {DrawDC, BackingDC}) SetBkColor(dc, TextPalette[n & 15]);
  TextAttr = static_cast<uint8_t>((TextAttr & 0x0F) | ((n & 15) << 4));
}

void SetTextFontIndex(int32_t n) { TextFontIndex = static_cast<uint8_t>(n & 3); }

void CreateTextCaret(int32_t height) {
  CreateCaret(MainWindow, nullptr, CellWidth, height);
  SetCaretPos(TextCursorX * CellWidth, TextCursorY * CellHeight + CellAscent);
  ShowCaret(MainWindow);
}

void ShowTextCaret() { CreateTextCaret(2); }
void HideTextCaret() { DestroyCaret(); }
