// The text screen of the main window: a grid of cells (character, colour
// attribute and font index each) kept as a ring of rows, the text cursor, the
// 16-colour palette and the four text fonts, and the output of characters
// with wrap, backspace, bell and scrolling. Everything drawn goes to DrawDC
// and BackingDC alike.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

// Capacity of the cell buffers: screen width div 8 by screen height div 13.
extern int32_t MaxTextColumns, MaxTextRows;
// Pixel size of one cell and the font ascent, measured from the stock fonts.
extern int32_t CellWidth, CellHeight;
extern int16_t CellAscent;
// The text cursor, 0-based.
extern int32_t TextCursorX, TextCursorY;
// Ring origin: logical row r lies in physical row (r + ScreenTopRow) mod
// TextRows.
extern int16_t ScreenTopRow;
// MaxTextColumns x MaxTextRows bytes each, from WM_CREATE to WM_DESTROY of
// the main window; null outside that time.
extern uint8_t* ScreenChars;
extern uint8_t* ScreenAttrs;
extern uint8_t* ScreenFonts;

extern const COLORREF TextPalette[16];
// Low nibble text colour, high nibble background colour (palette indexes).
extern uint8_t TextAttr;
// Stock-font numbers: ANSI fixed, OEM fixed, system fixed, system fixed
// (TextFont gives the font drawn for each).
extern const int TextFontTable[4];
extern uint8_t TextFontIndex;     // font of new text, 0..3
extern uint8_t TallestFontIndex;  // found by the measurement

// Allocates the three cell buffers, blank with TextAttr and TextFontIndex;
// FreeTextCells releases them.
void AllocateTextCells();
void FreeTextCells();
// Measures the text fonts into CellWidth, CellHeight, CellAscent and
// TallestFontIndex (WM_CREATE and WM_GETMINMAXINFO).
void MeasureTextFonts();

// Writes count characters at the cursor; character i takes attrs[i] and
// fonts[i]. 7 beeps, 8 blanks the previous cell, 13 is ignored, 10 starts a
// new line; a full row wraps and the last row scrolls. Each touched row is
// painted once; when it returns, the window shows the output. Creates the
// window.
void WriteTextChars(const uint8_t* fonts, const uint8_t* attrs, const char* chars, int count);
// One character with TextAttr and TextFontIndex.
void WriteTextChar(char c);
// Redraws the columns from..to-1 of the cursor row from the cell buffer.
void PaintTextLineSegment(int32_t from, int32_t to);
// Blanks the grid with TextAttr and TextFontIndex and homes the cursor; the
// pixels stay. Creates the window.
void ClearTextScreen();

void SetTextCursor(int32_t x, int32_t y);  // 0-based, clamped to the grid
void GotoTextCell(int32_t x, int32_t y);   // 1-based (LOCATE, TAB)
int32_t GetTextColumn();                   // 1-based
int32_t GetTextRow();                      // 1-based

// Cell addresses by the ring rule; null while no buffers exist.
uint8_t* ScreenCharPtr(int32_t column, int32_t row);
uint8_t* ScreenAttrPtr(int32_t column, int32_t row);
uint8_t* ScreenFontPtr(int32_t column, int32_t row);

void SetTextColorIndex(int32_t n);
void SetBackColorIndex(int32_t n);
void SetTextFontIndex(int32_t n);

// Takes the window's context into DrawDC and selects the text font and the
// TextAttr colours into both contexts; EndScreenDraw undoes the font choice
// and releases the window's context.
void BeginScreenDraw();
void EndScreenDraw();

// Draws length characters into the cells from (column, row) on, 0-based, in
// the font and colours of dc: each character in its own cell, whatever the
// font's advance, and nothing outside those cells, whatever the font's size;
// dy moves the text down within them.
void DrawTextInCells(HDC dc, int32_t column, int32_t row, int dy, const char* text, int length);

// Draws text at a 1-based cell without moving the cursor and without storing
// it in the cells, in font (font and 3) for this call only (TBOX).
void DrawTextAtCell(int32_t x, int32_t y, int32_t length, const std::string& text, int32_t font);
// A frame of box characters, all 1-based; the cursor goes into the box.
void DrawTextBox(int32_t row, int32_t column, int32_t width, char style, int32_t height);

void CreateTextCaret(int32_t height);
void ShowTextCaret();
void HideTextCaret();
