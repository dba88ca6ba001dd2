// The main text window of the class "FENSTER": creation on first need with
// its drawing contexts and backing bitmap, the handlers of creation,
// destruction, painting and sizing, and the two ways the process ends through
// it (close-and-halt, and the reaction to WM_QUIT).
#include "gui/main_window.h"

#include <algorithm>
#include <cmath>

#include "core/settings.h"
#include "core/process_state.h"
#include "core/upcalls.h"
#include "gui/common_controls.h"
#include "gui/text_screen.h"
#include "gui/window_capture.h"
#include "gui/window_procs.h"

HWND MainWindow = nullptr;
HWND MainWindowAtCreation = nullptr;
HWND MenuWindow = nullptr;
bool MainWindowCreated = false;
HMENU CurrentMenu = nullptr;
const char* const MainWindowClassName = "FENSTER";

HDC DrawDC = nullptr, BackingDC = nullptr, MainWindowDC = nullptr, MainBackingDC = nullptr;
HBITMAP BackingBitmap = nullptr;

RECT MainWindowRect = {0, 0, 640, 480};
bool MainWindowCentred = false;
char MainWindowTitle[256] = "";
DWORD MainWindowStyle = 0xCF0000;
DWORD MainWindowExStyle = 0;
bool NoMenuFlag = false, NullBrushFlag = false, DialogModeFlag = false, StartHidden = false;

int16_t ScreenPixelWidth = 0, ScreenPixelHeight = 0;
int32_t TextColumns = 80, TextRows = 32;
int32_t ControlIdCounter = 1000;
bool InputSeenFlag = false;

namespace {

// Class style CS_VREDRAW | CS_HREDRAW | CS_OWNDC | CS_BYTEALIGNWINDOW.
constexpr UINT MainClassStyle = 0x2023;
constexpr DWORD CreationStyleBit = 0x2000;
constexpr int GridCellWidth = 8, GridCellHeight = 13;

HBITMAP SavedBackingBitmap = nullptr;  // the memory context's own bitmap

void ReadScreenSize() {
  HDC info = CreateICA("Display", nullptr, nullptr, nullptr);
  ScreenPixelWidth = static_cast<int16_t>(GetDeviceCaps(info, HORZRES));
  ScreenPixelHeight = static_cast<int16_t>(GetDeviceCaps(info, VERTRES));
  DeleteDC(info);
  MaxTextColumns = ScreenPixelWidth / GridCellWidth;
  MaxTextRows = ScreenPixelHeight / GridCellHeight;
}

void RegisterMainWindowClass() {
  WNDCLASSA wc = {};
  wc.style = MainClassStyle;
  wc.lpfnWndProc = DialogModeFlag ? MainDialogModeWndProc : MainWndProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = DialogWindowExtraBytes;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hIcon = LoadIconA(wc.hInstance, "TOLMIC");
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NullBrushFlag ? NULL_BRUSH : WHITE_BRUSH));
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = MainWindowClassName;
  RegisterClassA(&wc);
}

// The window's own context for drawing, a memory context holding a
// screen-sized copy of the window for repainting.
void CreateDrawingContexts(HWND window) {
  DrawDC = MainWindowDC = GetDC(window);
  BackingDC = MainBackingDC = CreateCompatibleDC(DrawDC);
  SetStretchBltMode(DrawDC, COLORONCOLOR);
  SetStretchBltMode(BackingDC, COLORONCOLOR);
  BackingBitmap = CreateCompatibleBitmap(DrawDC, ScreenPixelWidth, ScreenPixelHeight);
  SavedBackingBitmap = static_cast<HBITMAP>(SelectObject(BackingDC, BackingBitmap));
  BitBlt(BackingDC, 0, 0, ScreenPixelWidth, ScreenPixelHeight, DrawDC, 0, 0, SRCCOPY);
}

// Frees the contexts and the backing bitmap once; safe to call again.
void DeleteDrawingContexts(HWND window) {
  if (MainBackingDC) {
    if (SavedBackingBitmap) SelectObject(MainBackingDC, SavedBackingBitmap);
    DeleteDC(MainBackingDC);
  }
  if (BackingBitmap) DeleteObject(BackingBitmap);
  if (MainWindowDC) ReleaseDC(window, MainWindowDC);
  if (DrawDC == MainWindowDC) DrawDC = nullptr;
  if (BackingDC == MainBackingDC) BackingDC = nullptr;
  MainWindowDC = MainBackingDC = nullptr;
  BackingBitmap = SavedBackingBitmap = nullptr;
}

}  // namespace

void SetTextGridFromClient() {
  RECT client = {};
  GetClientRect(MainWindow, &client);
  TextColumns = std::clamp<int32_t>(client.right / GridCellWidth, 1, std::max(MaxTextColumns, 1));
  TextRows = std::clamp<int32_t>(client.bottom / GridCellHeight, 1, std::max(MaxTextRows, 1));
}

void CreateMainWindow() {
  if (!MainWindowCreated) {
    PrepareWindowClasses();
    ReadScreenSize();
    if (MainWindowCentred) {
      MainWindowRect.left = static_cast<LONG>(std::lround(ScreenPixelWidth / 2.0 - 320));
      MainWindowRect.top = static_cast<LONG>(std::lround(ScreenPixelHeight / 2.0 - 240));
    }
    HINSTANCE instance = GetModuleHandleA(nullptr);
    CurrentMenu = NoMenuFlag ? nullptr : LoadMenuA(instance, "LEER");
    RegisterMainWindowClass();
    HWND window = CreateWindowExA(MainWindowExStyle, MainWindowClassName, MainWindowTitle,
                                  MainWindowStyle | CreationStyleBit, 0, 0, ScreenPixelWidth,
                                  ScreenPixelHeight, nullptr, CurrentMenu, instance, nullptr);
    MainWindow = MainWindowAtCreation = window;
    if (window) {
      SetWindowPos(window, nullptr, MainWindowRect.left, MainWindowRect.top, MainWindowRect.right,
                   MainWindowRect.bottom, SWP_NOZORDER);
      SetTextGridFromClient();
      ShowWindow(window, StartHidden ? SW_HIDE : SW_SHOWNORMAL);
      CreateDrawingContexts(window);
      HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
      SetCursor(arrow);
      SetClassLongPtrA(window, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(arrow));
    }
  }
  MenuWindow = MainWindow;
}

void EnsureMainWindow() {
  if (!MainWindowCreated) CreateMainWindow();
}

void RepaintMainWindow() {
  if (!MainWindow) return;
  InvalidateRect(MainWindow, nullptr, FALSE);
  UpdateWindow(MainWindow);
}

void OnMainWindowCreate(HWND window) {
  // A second window of this class (CREATE.WINDOW) shares the procedure; the
  // text screen belongs to the first.
  if (MainWindowCreated) return;
  MainWindowCreated = true;
  AllocateTextCells();
  MeasureTextFonts();
}

void OnMainWindowDestroy(HWND window) {
  // Another window of this class (CREATE.WINDOW) may go without ending the
  // program.
  if (MainWindowAtCreation && window != MainWindowAtCreation) return;
  DeleteDrawingContexts(window);
  FreeTextCells();
  TextCursorX = TextCursorY = 0;
  PostQuitMessage(0);
  MainWindowCreated = false;
}

void OnFensterWindowGone(HWND window) {
  if (window != MainWindowAtCreation && MainWindow == window) MainWindow = MainWindowAtCreation;
}

void OnPaint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  if (Settings.AutoPaint <= 0) {
    WmPaintSeen = true;
  } else if (MainBackingDC) {
    // The window's own backing bitmap, also while STARTPAINT or a print job
    // points BackingDC elsewhere.
    BitBlt(dc, 0, 0, ScreenPixelWidth, ScreenPixelHeight, MainBackingDC, 0, 0, SRCCOPY);
  }
  EndPaint(window, &ps);
}

void OnGetMinMaxInfo() { MeasureTextFonts(); }

void OnMainWindowMove() { Sleep(0); }

void CloseMainWindowAndHalt() {
  if (MainWindowCreated) {
    HWND window = MainWindowAtCreation ? MainWindowAtCreation : MainWindow;
    DestroyWindow(window);
    DeleteDrawingContexts(window);
  }
  ExitProcess(static_cast<UINT>(ProgramExitCode) & 0xFF);
}

void ReleaseMainWindowDC() {
  if (MainWindow && MainWindowDC) ReleaseDC(MainWindow, MainWindowDC);
  MainWindowDC = nullptr;
}

void ShutdownTextWindow() {
  if (Upcalls.ReleaseProgram) Upcalls.ReleaseProgram();
  else ReleaseMainWindowDC();
  CloseMainWindowAndHalt();
}
