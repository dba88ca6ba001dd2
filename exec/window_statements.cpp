// The statements that place, show, title and style the main window, set the
// logical drawing size, move the text cursor, drive scroll bars, checks and
// enabled states of windows and controls, run the program timer, keep the
// close question, and log off or shut down Windows.
#include <windows.h>

#include <cstring>
#include <string>

#include "core/arrays.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "exec/draw_helpers.h"
#include "gui/drawing_state.h"
#include "gui/main_window.h"
#include "gui/message_pump.h"
#include "gui/text_screen.h"
#include "gui/window_capture.h"

namespace {

// Carries out the statements that shape and control the main window and other windows by reading
// parameters in source order and passing them to Windows calls. WINDOWSTYLE only stores flags and
// style bits, so it has to run before the WINDOW statement that creates the window to affect its
// creation. WINDOW and SCREEN share the drawing contexts and the logical pixel size, while
// SETTIMER and KILLTIMER share the timer state kept below. The parameter readers consume
// StatementArgs, so each test for a later separator sees only what is still unread.
constexpr UINT_PTR ProgramTimer = 1;
constexpr char Int64TypeChar = static_cast<char>(0xB2);

// Nonzero while a program timer is recorded as started; the window is remembered with it because
// KillTimer needs the same window and id pair.
int32_t ProgramTimerId = 0;
HWND ProgramTimerWindow = nullptr;

// Takes the value at full width, so the caller decides how a 32-bit handle is widened: a cast to
// uint32_t fills the upper half with zeros, a plain int32_t extends the sign.
HWND WindowOf(int64_t value) {
  return reinterpret_cast<HWND>(static_cast<intptr_t>(value));
}

void ShowMainWindow(int how) {
  ShowWindow(MainWindow, how);
  UpdateWindow(MainWindow);
}

// PATCOPY fills with the brush selected in the context, so white is selected for the fill and the
// former brush put back afterwards. A context that does not exist is skipped.
void PaintContextsWhite() {
  HGDIOBJ white = GetStockObject(WHITE_BRUSH);
  for (HDC dc : {DrawDC, BackingDC}) {
    if (!dc) continue;
    HGDIOBJ old = SelectObject(dc, white);
    PatBlt(dc, 0, 0, ScreenPixelWidth, ScreenPixelHeight, PATCOPY);
    SelectObject(dc, old);
  }
}

// ENABLEWINDOW over an array of window handles.
void EnableArrayWindows(int32_t arrayIndex, bool enable) {
  // Index 0 counts as no array, and an index past the table is ignored without an error.
  if (arrayIndex <= 0 || arrayIndex >= static_cast<int32_t>(ArrayTable.size())) return;
  TVarArr& array = ArrayTable[arrayIndex];
  const char type = array.TypeChar;
  if (type != '%' && type != '&' && type != Int64TypeChar) {
    RaiseError(Err::WrongArrayType, "");
    return;
  }
  // A fixed array must have a first bound and no second or third; a dynamic one skips this test.
  if (!array.IsDynamic && (array.Bound2 != 0 || array.Bound3 != 0 || array.Bound1 == 0)) {
    RaiseError(Err::ArrayNotOneDim, "");
    return;
  }
  if (!array.Storage) return;
  TArrStorage& s = *array.Storage;
  if (type == Int64TypeChar) {
    // Only the low 32 bits of a 64-bit element are used: 0x1200000345 becomes handle 0x345.
    for (int64_t h : s.QudArr) EnableWindow(WindowOf(static_cast<uint32_t>(h)), enable);
  } else {
    for (int32_t h : s.IntArr) EnableWindow(WindowOf(h), enable);
  }
  // An array an expression made on the fly is not kept.
  if (array.Name == "*") {
    s.IntArr.clear();
    s.QudArr.clear();
    array.Count = 0;
  }
}

}  // namespace

void StmtShowNormal(TInterpretState&) {
  StatementHandled = true;
  ShowMainWindow(SW_SHOWNORMAL);
}
void StmtShowMin(TInterpretState&) {
  StatementHandled = true;
  ShowMainWindow(SW_SHOWMINIMIZED);
}
void StmtShowMax(TInterpretState&) {
  StatementHandled = true;
  ShowMainWindow(SW_SHOWMAXIMIZED);
}

// A top-level '-' selects the form "x, y - width, height"; without it only width and height are
// read and the window is centred on the screen. Negative values raise a warning, and the statement
// still goes on. The first WINDOW creates the main window, later ones move and resize it.
void StmtWindow(TInterpretState& state) {
  StatementHandled = true;
  int32_t x, y, width, height;
  const bool placed = PosTopLevel('-', StatementArgs) > 0;
  if (placed) {
    x = ReadIntParam(state, ',');
    y = ReadIntParam(state, '-');
    width = ReadIntParam(state, ',');
    height = ReadIntParam(state, TermRest);
  } else {
    width = ReadIntParam(state, ',');
    height = ReadIntParam(state, TermRest);
    HDC info = CreateICA("Display", nullptr, nullptr, nullptr);
    // With a screen 1920 pixels wide and a width of 800, x is 960 - 400 = 560. A half pixel is cut
    // off by the cast.
    x = static_cast<int32_t>(GetDeviceCaps(info, HORZRES) / 2.0 - width / 2.0);
    y = static_cast<int32_t>(GetDeviceCaps(info, VERTRES) / 2.0 - height / 2.0);
    DeleteDC(info);
  }
  if (x < 0 || y < 0 || width < 0 || height < 0) RaiseWarning(Err::WarnNegativeWindowSize, "");
  MainWindowRect = {x, y, width, height};
  MainWindowCentred = false;
  if (!MainWindowCreated) {
    CreateMainWindow();
    // A window styled with the null brush flag keeps its contexts unpainted.
    if (!NullBrushFlag) PaintContextsWhite();
  }
  SetWindowPos(MainWindow, nullptr, x, y, width, height, SWP_NOZORDER);
  // The text grid is derived from the client area, so this has to follow the resizing.
  SetTextGridFromClient();
  RepaintMainWindow();
}

void StmtWindowTitle(TInterpretState& state) {
  StatementHandled = true;
  EvalParam(state.Params, TermRest, EvalMode::String);
  const std::string& title = EvalResult.Text;
  // A longer title is cut to leave room for the closing zero. The buffer keeps the title even when
  // no window exists yet to show it.
  const size_t n = title.size() < sizeof(MainWindowTitle) - 1 ? title.size() : sizeof(MainWindowTitle) - 1;
  std::memcpy(MainWindowTitle, title.data(), n);
  MainWindowTitle[n] = 0;
  if (MainWindow) SetWindowTextA(MainWindow, MainWindowTitle);
}

void StmtWindowStyle(TInterpretState& state) {
  StatementHandled = true;
  const int32_t n = ReadIntParam(state, TermRest);
  WindowStyleValue = n;
  // The low four bits land on bits 16 to 19, which hold the maximize box, minimize box, sizing
  // frame and system menu styles. For n = 0x4F this gives 0xF0000, and bit 0x40 adds WS_POPUP,
  // making 0x800F0000.
  MainWindowStyle = static_cast<DWORD>(n & 15) << 16;
  NoMenuFlag = (n & 0x10) != 0;
  NullBrushFlag = (n & 0x20) != 0;
  if (n & 0x40) MainWindowStyle |= WS_POPUP;
  SysKeyAsCommand = (n & 0x80) != 0;
  SysCommandAsCommand = (n & 0x100) != 0;
  DialogModeFlag = (n & 0x200) != 0;
  MainWindowExStyle = (n & 0x400) ? WS_EX_TOOLWINDOW : 0;
  StartHidden = (n & 0x800) != 0;
}

void StmtRepaint(TInterpretState& state) {
  StatementHandled = true;
  if (RefusedWhilePrinting("REPAINT")) {
    // The unread argument is dropped, since the statement ends here without evaluating it.
    StatementArgs.clear();
    return;
  }
  int32_t flag = 0;
  if (Trim(StatementArgs) != "") flag = ReadIntParam(state, TermRest);
  // The argument is evaluated before this test, so its side effects happen even when automatic
  // painting is off.
  if (Settings.AutoPaint <= 0) return;
  // A nonzero flag also invalidates the frame and the child windows, and erases the background.
  if (flag != 0) {
    RedrawWindow(MainWindow, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
  } else {
    RepaintMainWindow();
  }
  // SubclassWndProc turns FastMode on, so a REPAINT inside a SUBCLASSPROC does not pump messages.
  if (!Settings.FastMode) PumpMessages();
}

void StmtSetWindowPos(TInterpretState& state) {
  StatementHandled = true;
  HWND window = WindowOf(static_cast<uint32_t>(ReadIntParam(state, '=')));
  // Without '-' only the position changes: SWP_NOSIZE makes the two zero sizes meaningless. Every
  // form also shows a hidden window.
  if (PosTopLevel('-', StatementArgs) <= 0) {
    const int32_t x = ReadIntParam(state, ',');
    const int32_t y = ReadIntParam(state, TermRest);
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOSIZE);
    return;
  }
  const int32_t x = ReadIntParam(state, ',');
  const int32_t y = ReadIntParam(state, '-');
  const int32_t width = ReadIntParam(state, ',');
  // The value after ';' is the window to be placed behind, so SWP_NOZORDER is left out in this
  // form alone.
  if (PosTopLevel(';', StatementArgs) > 0) {
    const int32_t height = ReadIntParam(state, ';');
    const int32_t after = ReadIntParam(state, TermRest);
    SetWindowPos(window, WindowOf(static_cast<uint32_t>(after)), x, y, width, height, SWP_SHOWWINDOW);
  } else {
    const int32_t height = ReadIntParam(state, TermRest);
    SetWindowPos(window, nullptr, x, y, width, height, SWP_SHOWWINDOW | SWP_NOZORDER);
  }
}

void StmtLocate(TInterpretState& state) {
  StatementHandled = true;
  const int32_t row = static_cast<int16_t>(ReadIntParam(state, ','));
  const int32_t column = static_cast<int16_t>(ReadIntParam(state, TermRest));
  // Rows and columns count from 1 in the program and from 0 here, and the order is swapped: LOCATE
  // 3, 10 sets the cursor to column 9, row 2.
  SetTextCursor(column - 1, row - 1);
}

void StmtBeep(TInterpretState&) {
  StatementHandled = true;
  MessageBeep(MB_OK);
}

void StmtSetCheck(TInterpretState& state) {
  StatementHandled = true;
  HWND button = WindowOf(ReadHandleParam(state, ','));
  const int32_t checked = ReadIntParam(state, TermRest);
  // Any nonzero value becomes 1, so a value of 2 checks the button and does not select the
  // indeterminate state.
  SendMessageA(button, BM_SETCHECK, checked != 0 ? 1 : 0, 0);
}

void StmtSetScrollRange(TInterpretState& state) {
  StatementHandled = true;
  HWND bar = WindowOf(ReadHandleParam(state, ','));
  const int32_t low = ReadIntParam(state, ',');
  const int32_t high = ReadIntParam(state, TermRest);
  // SB_CTL means the handle is that of a scroll bar control, not of a window with its own standard
  // bars.
  SetScrollRange(bar, SB_CTL, low, high, TRUE);
}

void StmtSetScrollPos(TInterpretState& state) {
  StatementHandled = true;
  HWND bar = WindowOf(ReadHandleParam(state, ','));
  const int32_t position = ReadIntParam(state, TermRest);
  SetScrollPos(bar, SB_CTL, position, TRUE);
}

void StmtEnableWindow(TInterpretState& state) {
  StatementHandled = true;
  EvalParam(state.Params, ',', EvalMode::Any);
  // The kind and the target are copied out before the next parameter is evaluated, because
  // evaluation overwrites EvalResult. For a whole array IntValue is the index into ArrayTable,
  // otherwise Int64Value is the handle.
  const bool isArray = EvalResult.ValueType == VT_WHOLEARRAY;
  const int64_t target = isArray ? EvalResult.IntValue : EvalResult.Int64Value;
  // Only values above 0 enable; 0 and negative values disable.
  const bool enable = ReadIntParam(state, TermRest) > 0;
  if (isArray) {
    EnableArrayWindows(static_cast<int32_t>(target), enable);
  } else {
    EnableWindow(WindowOf(target), enable);
  }
}

// Before the main window exists there is no window to own the timer: the
// statement then starts nothing.
void StmtSetTimer(TInterpretState& state) {
  StatementHandled = true;
  const int32_t interval = ReadIntParam(state, TermRest);
  // A running timer is stopped first, through the window it was started on.
  if (ProgramTimerId != 0) KillTimer(ProgramTimerWindow, ProgramTimer);
  ProgramTimerId = 0;
  if (!MainWindowAtCreation) return;
  SetTimer(MainWindowAtCreation, ProgramTimer, static_cast<UINT>(interval), nullptr);
  ProgramTimerId = 1;
  ProgramTimerWindow = MainWindowAtCreation;
}

void StmtKillTimer(TInterpretState&) {
  StatementHandled = true;
  if (ProgramTimerId == 0) {
    RaiseWarning(Err::WarnTimerMissing, "KILLTIMER");
    return;
  }
  KillTimer(ProgramTimerWindow, ProgramTimer);
  ProgramTimerId = 0;
}

void StmtSetCloseMsg(TInterpretState& state) {
  StatementHandled = true;
  CloseMsgText = ReadTextParam(state, ',');
  CloseMsgCaption = ReadTextParam(state, TermRest);
}

void StmtScreen(TInterpretState& state) {
  StatementHandled = true;
  if (RefusedWhilePrinting("SCREEN") || !RequireWindowDC()) {
    StatementArgs.clear();
    return;
  }
  // Sizes are reduced to 16 bits, so 65537 would become 1.
  const int32_t width = static_cast<int16_t>(ReadIntParam(state, ','));
  const int32_t height = static_cast<int16_t>(ReadIntParam(state, TermRest));
  ScreenPixelWidth = static_cast<int16_t>(width);
  ScreenPixelHeight = static_cast<int16_t>(height);
  // The viewport is the client area of the window being drawn into; a
  // bitmap or context target has none, so the main window's is used.
  HWND target = WindowFromDC(DrawDC);
  if (!target) target = MainWindow;
  RECT client = {};
  GetClientRect(target, &client);
  for (HDC dc : {DrawDC, BackingDC}) {
    if (!dc) continue;
    // The mapping mode comes first, because the extents are ignored in the fixed modes. After
    // SCREEN 640, 480 on a client area of 1280 by 960, one logical unit covers two pixels each
    // way.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, width, height, nullptr);
    SetViewportExtEx(dc, client.right, client.bottom, nullptr);
  }
}

void StmtExitWindows(TInterpretState& state) {
  StatementHandled = true;
  static constexpr UINT Flags[] = {EWX_SHUTDOWN, EWX_REBOOT, EWX_POWEROFF, EWX_LOGOFF,
                                   EWX_SHUTDOWN | EWX_FORCE, EWX_REBOOT | EWX_FORCE,
                                   EWX_POWEROFF | EWX_FORCE, EWX_LOGOFF | EWX_FORCE};
  const int32_t n = ReadIntParam(state, TermRest);
  // 0 to 3 choose shutdown, reboot, power off and log off; 4 to 7 are the same with force, so 6 is
  // a forced power off. Other values go to Windows as raw flags.
  const UINT flags = n >= 0 && n < 8 ? Flags[n] : static_cast<UINT>(n);
  HANDLE token = nullptr;
  // Shutting down or restarting needs a privilege that a process token normally holds disabled, so
  // it is enabled before the call. If that fails, the call is still made, since logging off does
  // not need the privilege.
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid))
      AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    CloseHandle(token);
  }
  ExitWindowsEx(flags, 0);
}
