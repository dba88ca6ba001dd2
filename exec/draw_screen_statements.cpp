// The statements that work on the whole drawing or its target: CLS, COLOR,
// FONT, and STARTPAINT and ENDPAINT, which redirect all drawing to a bitmap,
// the memory bitmap, a device context or another window and back.
#include <vector>

#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "exec/draw_helpers.h"
#include "gui/drawing_state.h"
#include "gui/handle_helpers.h"
#include "gui/message_pump.h"
#include "gui/text_screen.h"
#include "gui/user_messages.h"

namespace {

// What each open STARTPAINT obtained: the context and how to give it back.
enum class PaintKind { MainWindow, Bitmap, Context, Window };
// STARTPAINT pushes one entry and ENDPAINT pops it, alongside the previous contexts saved on
// PaintStateStack. Kind decides how Context is given back.
struct TPaintLevel {
  PaintKind Kind = PaintKind::MainWindow;
  HDC Context = nullptr;
  // Set only for a context obtained with GetDC. It stays null for the memory bitmap, so ENDPAINT
  // releases nothing there.
  HWND Window = nullptr;
  HGDIOBJ SavedBitmap = nullptr;
};
std::vector<TPaintLevel> PaintLevels;

bool IsDeviceContextType(DWORD type) {
  return type == OBJ_DC || type == OBJ_MEMDC || type == OBJ_ENHMETADC;
}

}  // namespace

void StmtCls(TInterpretState& state) {
  StatementHandled = true;
  if (RefusedWhilePrinting("CLS")) return;
  ClearTextScreen();
  if (Trim(StatementArgs).empty()) {
    StatementArgs.clear();
    // PatBlt below paints with the selected brush. White is a stock object that needs no deletion,
    // so CurrentBrush is left alone here.
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    DrawBoth([&](HDC dc) { SelectObject(dc, white); });
  } else {
    HBRUSH brush = CreateSolidBrush(ToColorRef(ReadIntParam(state, TermRest)));
    // The new brush is selected before the old one is deleted, because a brush must not be deleted
    // while a context still has it selected.
    DrawBoth([&](HDC dc) { SelectObject(dc, brush); });
    if (CurrentBrush) DeleteObject(CurrentBrush);
    CurrentBrush = brush;
  }
  DrawBoth([](HDC dc) { PatBlt(dc, 0, 0, ScreenPixelWidth, ScreenPixelHeight, PATCOPY); });
  RepaintMainWindow();
}

// The text screen's colours; inside STARTPAINT the window's text colours
// change and the redirected contexts get the same colours.
void StmtColor(TInterpretState& state) {
  StatementHandled = true;
  const int32_t text = ReadIntParam(state, ',');
  if (RefusedWhilePrinting("COLOR")) return;
  int32_t background = 0;
  HDC redirectedDraw = nullptr, redirectedBacking = nullptr;
  {
    // The inner block ends this scope before the redirected contexts are coloured, so their
    // handles are copied out first.
    WindowDrawingScope window;
    redirectedDraw = window.RedirectedDraw();
    redirectedBacking = window.RedirectedBacking();
    // Before the window exists only the colour indexes are kept.
    const bool screen = MainWindowCreated;
    if (screen) BeginScreenDraw();
    SetTextColorIndex(text % 16);
    background = ReadIntParam(state, TermRest);
    SetBackColorIndex(background % 16);
    if (screen) EndScreenDraw();
  }
  if (redirectedDraw || redirectedBacking) {
    for (HDC dc : {redirectedDraw, redirectedBacking}) {
      if (!dc) continue;
      // The remainder keeps the sign of the number and the mask brings it into 0 to 15: 17 gives
      // 1, and -1 stays -1 and then becomes 15.
      SetTextColor(dc, TextPalette[(text % 16) & 15]);
      SetBkColor(dc, TextPalette[(background % 16) & 15]);
    }
  }
}

void StmtFont(TInterpretState& state) {
  StatementHandled = true;
  if (RefusedWhilePrinting("FONT")) return;
  const int32_t n = ReadIntParam(state, TermRest);
  if (n >= 0 && n <= 3) SetTextFontIndex(n);
}

void StmtStartPaint(TInterpretState& state) {
  StatementHandled = true;
  if (RefusedWhilePrinting("STARTPAINT")) return;
  const int64_t value = ReadHandleParam(state, TermRest);
  // The target is kept as 32 bits, so -1 becomes 0xFFFFFFFF and is recognised below by casting
  // back to a signed number.
  const uint32_t target = static_cast<uint32_t>(value);
  // The old contexts must be saved before DrawDC and BackingDC are overwritten below, since
  // ENDPAINT restores them from here.
  if (PaintStateStack) PaintStateStack->Push({GdiValue(DrawDC), GdiValue(BackingDC), PaintTarget});
  PaintTarget = target;
  TPaintLevel level;
  HWND window = GdiHandle<HWND>(target);
  // GetObjectType returns 0 for a handle that is no GDI object, so a window handle falls through
  // to the GetDC branch.
  const DWORD type = GetObjectType(GdiHandle<HGDIOBJ>(target));
  if (MainWindow && window == MainWindow) {
    level.Kind = PaintKind::MainWindow;
  } else {
    if (static_cast<int32_t>(target) == -1) {
      level.Kind = PaintKind::Window;  // the memory bitmap's context is never released
      level.Context = MemoryDC();
    } else if (type == OBJ_BITMAP) {
      level.Kind = PaintKind::Bitmap;
      // A bitmap can only be drawn on through a memory context. The new one starts with default
      // pen, brush and font, not those selected earlier.
      level.Context = CreateCompatibleDC(DisplayContext());
      level.SavedBitmap = SelectObject(level.Context, GdiHandle<HBITMAP>(target));
    } else if (IsDeviceContextType(type)) {
      level.Kind = PaintKind::Context;
      level.Context = GdiHandle<HDC>(target);
    } else {
      level.Kind = PaintKind::Window;
      level.Window = window;
      level.Context = GetDC(window);
    }
    // With both set to the same context, DrawBoth draws each figure once.
    DrawDC = BackingDC = level.Context;
  }
  PaintLevels.push_back(level);
  PaintRedirected = true;
}

void StmtEndPaint(TInterpretState&) {
  StatementHandled = true;
  if (!PaintRedirected || !PaintStateStack || PaintStateStack->Count() == 0 || PaintLevels.empty()) {
    RaiseError(Err::PaintStartMissing, "");
    PaintTarget = 0;
    return;
  }
  TUPaint saved;
  PaintStateStack->Pop(saved);
  const TPaintLevel level = PaintLevels.back();
  PaintLevels.pop_back();
  switch (level.Kind) {
    case PaintKind::MainWindow:
      break;
    case PaintKind::Bitmap:
      // The original bitmap goes back in first, which frees the target bitmap from this context
      // before the context is deleted.
      SelectObject(level.Context, level.SavedBitmap);
      DeleteDC(level.Context);
      break;
    case PaintKind::Context:
      // The program passed this context in and still owns it, so it is neither released nor
      // deleted.
      break;
    case PaintKind::Window:
      if (level.Window && level.Context != MemoryDC()) ReleaseDC(level.Window, level.Context);
      break;
  }
  // STARTPAINT on the main window left both contexts unchanged, so there is nothing to restore for
  // it.
  if (level.Kind != PaintKind::MainWindow) {
    DrawDC = GdiHandle<HDC>(saved.DrawContext);
    BackingDC = GdiHandle<HDC>(saved.BackingContext);
  }
  PaintTarget = saved.PaintTarget;
  // Redirection ends only with the outermost level: after two nested STARTPAINTs the first
  // ENDPAINT leaves one entry and the flag stays set.
  if (PaintStateStack->Count() == 0) PaintRedirected = false;
  if (!Settings.FastMode) PumpMessages();
}
