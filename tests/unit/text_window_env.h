// Shared set-up of the unit tests that need the main text window: one window
// for the whole test program, made on first need like a program's, and pixel
// helpers that read the window and its backing bitmap.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "core/settings.h"
#include "exec/program_queues.h"
#include "gui/main_window.h"
#include "gui/message_pump.h"
#include "gui/text_screen.h"
#include "gui/window_procs.h"

namespace testenv {

inline void EnsureTestWindow() {
  static bool made = false;
  if (made && MainWindowCreated) return;
  made = true;
  if (!UserMessageQueue) CreateProgramQueues();
  RegisterDialogWindowClass();
  MainWindowRect = RECT{40, 40, 640, 480};
  lstrcpynA(MainWindowTitle, "Tolmic unit tests", sizeof MainWindowTitle);
  Settings.AutoPaint = 2;
  CreateMainWindow();
  PumpMessages();
}

// Window and backing bitmap white again, the grid blank, black on white.
inline void WipeTextScreen() {
  EnsureTestWindow();
  TextAttr = 0xF0;
  TextFontIndex = 0;
  ClearTextScreen();
  RECT all = {0, 0, ScreenPixelWidth, ScreenPixelHeight};
  FillRect(MainWindowDC, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  FillRect(MainBackingDC, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

// Number of pixels in the cell (0-based column and row) whose colour differs
// from the background colour. A cell that lies outside the surface is a
// failure of its own.
inline int InkInCell(HDC dc, int column, int row, COLORREF background = RGB(255, 255, 255)) {
  int ink = 0;
  for (int y = row * CellHeight; y < (row + 1) * CellHeight; ++y)
    for (int x = column * CellWidth; x < (column + 1) * CellWidth; ++x) {
      const COLORREF pixel = GetPixel(dc, x, y);
      if (pixel == CLR_INVALID) {
        ADD_FAILURE() << "cell " << column << "," << row << " lies outside the surface";
        return -1;
      }
      if (pixel != background) ++ink;
    }
  return ink;
}

// Whether a pixel of the given colour lies in the cell.
inline bool CellHasColour(HDC dc, int column, int row, COLORREF colour) {
  for (int y = row * CellHeight; y < (row + 1) * CellHeight; ++y)
    for (int x = column * CellWidth; x < (column + 1) * CellWidth; ++x)
      if (GetPixel(dc, x, y) == colour) return true;
  return false;
}

// The characters of a logical row of the grid.
inline std::string RowText(int row) {
  return std::string(reinterpret_cast<const char*>(ScreenCharPtr(0, row)), TextColumns);
}

inline void Write(const std::string& text) {
  for (char c : text) WriteTextChar(c);
}

}  // namespace testenv
