// Text drawn at a cell without storing it in the cell buffers, and the box
// frames of TBOX built from it with the OEM box-drawing characters.
#include <windows.h>

#include <algorithm>
#include <cctype>

#include "gui/main_window.h"
#include "gui/text_fonts.h"
#include "gui/text_screen.h"

namespace {

constexpr int32_t MaxCellText = 255;
constexpr int32_t OemFontIndex = 1;

struct BoxStyle {
  char Letter;
  uint8_t TopLeft, TopRight, BottomLeft, BottomRight, Vertical, Horizontal;
};

const BoxStyle BoxStyles[] = {
    {'D', 201, 187, 200, 188, 186, 205}, {'E', 218, 191, 192, 217, 179, 196},
    {'H', 218, 191, 192, 217, 179, 205}, {'I', 201, 187, 200, 188, 179, 205},
    {'J', 219, 219, 219, 219, 219, 219}, {'K', 177, 177, 177, 177, 177, 177},
};
const BoxStyle BlankStyle = {' ', ' ', ' ', ' ', ' ', ' ', ' '};

const BoxStyle& FindBoxStyle(char letter) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (const BoxStyle& s : BoxStyles) {
    if (s.Letter == upper) return s;
  }
  return BlankStyle;
}

void DrawBoxCell(int32_t column, int32_t row, uint8_t ch) {
  DrawTextAtCell(column, row, 1, std::string(1, static_cast<char>(ch)), OemFontIndex);
}

}  // namespace

void DrawTextAtCell(int32_t x, int32_t y, int32_t length, const std::string& text, int32_t font) {
  EnsureMainWindow();
  if (length <= 0 || !MainWindow) return;
  length = std::min(length, MaxCellText);
  std::string cell = text.substr(0, length);
  cell.resize(length, ' ');
  // Cells left of or above the grid are drawn in its first column or row.
  const int32_t column = std::clamp(x, 1, std::max(TextColumns, 1)) - 1;
  const int32_t row = std::clamp(y, 1, std::max(TextRows, 1)) - 1;
  BeginScreenDraw();
  SelectObject(DrawDC, TextFont(font));
  SelectObject(BackingDC, TextFont(font));
  // Drawn twice, the second time one pixel lower, for a bold look.
  for (int dy = 0; dy <= 1; ++dy) {
    DrawTextInCells(DrawDC, column, row, dy, cell.data(), length);
    if (BackingDC != DrawDC) DrawTextInCells(BackingDC, column, row, dy, cell.data(), length);
  }
  EndScreenDraw();
}

void DrawTextBox(int32_t row, int32_t column, int32_t width, char style, int32_t height) {
  const BoxStyle& s = FindBoxStyle(style);
  const int32_t right = column + width - 1, bottom = row + height - 1;
  DrawBoxCell(column, row, s.TopLeft);
  DrawBoxCell(right, row, s.TopRight);
  for (int32_t c = column + 1; c < right; ++c) DrawBoxCell(c, row, s.Horizontal);
  for (int32_t c = column + 1; c < right; ++c) DrawBoxCell(c, bottom, s.Horizontal);
  for (int32_t r = row + 1; r < bottom; ++r) DrawBoxCell(column, r, s.Vertical);
  for (int32_t r = row + 1; r < bottom; ++r) DrawBoxCell(right, r, s.Vertical);
  DrawBoxCell(column, bottom, s.BottomLeft);
  DrawBoxCell(right, bottom, s.BottomRight);
  for (int32_t r = row + 1; r < bottom; ++r) {
    DrawTextAtCell(column + 1, r, width - 2, std::string(), OemFontIndex);
  }
  GotoTextCell(column + 1, row + 1);
}
