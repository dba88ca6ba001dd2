// The print statements STARTPRINT, NEXTPAGE and ENDPRINT, and WINCOPY and
// SCREENCOPY, which print a window's client area as one picture.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "exec/draw_helpers.h"
#include "exec/print_jobs.h"
#include "gui/drawing_state.h"
#include "gui/picture_files.h"

namespace {

constexpr double MaxPictureWidth = 640, MaxPictureHeight = 920;

// Prints the rectangle of the window as one picture fitted into 640 x 920
// units (times PRINTRES) at the page's top left.
void PrintWindowRectangle(HWND window, RECT source, const char* document) {
  HCURSOR previous = SetCursor(LoadCursorA(GetModuleHandleA(nullptr), "DRUCKER"));
  StartPrintJob(document);
  if (PrintJobActive) {
    const int width = source.right - source.left, height = source.bottom - source.top;
    HDC windowDC = GetDC(window);
    HBITMAP bitmap = width > 0 && height > 0 ? CreateCompatibleBitmap(windowDC, width, height) : nullptr;
    if (bitmap) {
      HDC copy = CreateCompatibleDC(windowDC);
      HGDIOBJ old = SelectObject(copy, bitmap);
      BitBlt(copy, 0, 0, width, height, windowDC, source.left, source.top, SRCCOPY | CAPTUREBLT);
      SelectObject(copy, old);
      DeleteDC(copy);
      const double fx = width > MaxPictureWidth ? MaxPictureWidth / width : 1.0;
      const double fy = height > MaxPictureHeight ? MaxPictureHeight / height : 1.0;
      const double f = std::min(fx, fy);
      const int32_t scale = Settings.PrintRes;
      // Halves round to even, as nearbyint does in the default mode.
      const int w = int(std::nearbyint(width * f)) * scale;
      const int h = int(std::nearbyint(height * f)) * scale;
      StretchBitmapAsDib(PrinterDC, bitmap, 0, 0, width, height, 0, 0, w, h, SRCCOPY);
      DeleteObject(bitmap);
    }
    ReleaseDC(window, windowDC);
    EndPrintJob();
  }
  SetCursor(previous);
}

}  // namespace

// STARTPRINT [name]: "*name" chooses the printer in the dialog.
void StmtStartPrint(TInterpretState& state) {
  StatementHandled = true;
  if (PaintRedirected) {
    RaiseError(Err::ForbiddenInPaint, "STARTPRINT");
    return;
  }
  std::string name = "DruckSeite";
  if (!Trim(StatementArgs).empty()) {
    EvalParam(state.Params, TermRest, EvalMode::Any);
    name = EvalResult.Text;
  }
  if (!name.empty() && name[0] == '*') {
    StartPrintJobWithDialog(name.substr(1));
  } else {
    StartPrintJob(name);
  }
}

void StmtNextPage(TInterpretState&) {
  StatementHandled = true;
  if (!PrintJobActive || !PrinterDC) {
    RaiseError(Err::PrintStartMissing, "");
    return;
  }
  NextPrintPage();
}

void StmtEndPrint(TInterpretState&) {
  StatementHandled = true;
  if (!PrintJobActive || !PrinterDC) {
    RaiseError(Err::PrintStartMissing, "");
    return;
  }
  EndPrintJob();
}

void StmtWinCopy(TInterpretState& state) {
  StatementHandled = true;
  if (RefusedWhilePrinting("WINCOPY")) return;
  HWND window = GdiHandle<HWND>(ReadHandleParam(state, TermRest));
  RECT client = {};
  GetClientRect(window, &client);
  PrintWindowRectangle(window, client, "WinCopy");
}

// SCREENCOPY [x1, y1 - x2, y2]: the main window's client area or the part of
// it with these corners (both included).
void StmtScreenCopy(TInterpretState& state) {
  StatementHandled = true;
  if (RefusedWhilePrinting("SCREENCOPY")) return;
  RECT client = {};
  GetClientRect(MainWindow, &client);
  RECT source = client;
  if (!Trim(StatementArgs).empty()) {
    const int32_t x1 = ReadIntParam(state, ','), y1 = ReadIntParam(state, '-');
    int32_t x2 = ReadIntParam(state, ','), y2 = ReadIntParam(state, TermRest);
    if (x2 > client.right) x2 = client.right;
    if (y2 > client.bottom) y2 = client.bottom;
    source = {x1, y1, x2 + 1, y2 + 1};
  }
  PrintWindowRectangle(MainWindow, source, "ScreenCopy");
}
