// The main text window's handles and the halt routine. The window itself is
// created on first need by the text-window code; until a statement needs it,
// none of these handles exists.
#include "gui/main_window.h"

#include "core/process_state.h"

HWND MainWindow = nullptr;
HDC DrawDC = nullptr, BackingDC = nullptr, MainWindowDC = nullptr, MainBackingDC = nullptr;
HBITMAP BackingBitmap = nullptr;

RECT MainWindowRect = {0, 0, 640, 480};
char MainWindowTitle[256] = "";
DWORD MainWindowStyle = 0xCF0000;
int32_t TextColumns = 79, TextRows = 32;
int32_t ControlIdCounter = 1000;
bool InputSeenFlag = false;

void CloseMainWindowAndHalt() {
  if (MainWindow) {
    if (MainWindowDC) ReleaseDC(MainWindow, MainWindowDC);
    if (MainBackingDC) DeleteDC(MainBackingDC);
    if (BackingBitmap) DeleteObject(BackingBitmap);
    DestroyWindow(MainWindow);
    MainWindow = nullptr;
    DrawDC = BackingDC = MainWindowDC = MainBackingDC = nullptr;
    BackingBitmap = nullptr;
  }
  ExitProcess(static_cast<UINT>(ProgramExitCode) & 0xFF);
}
