// The main text window: its handle and drawing contexts, and the halt routine.
#pragma once
#include <windows.h>

extern HWND MainWindow;
extern HDC DrawDC, BackingDC, MainWindowDC, MainBackingDC;
extern HBITMAP BackingBitmap;

// Destroys the main window (when it exists) with its contexts and backing
// bitmap, then ends the process with ProgramExitCode. Never returns.
[[noreturn]] void CloseMainWindowAndHalt();
