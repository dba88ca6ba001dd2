// The main text window: its handle and drawing contexts, and the halt routine.
#pragma once
#include <windows.h>

#include <cstdint>

extern HWND MainWindow;
extern HDC DrawDC, BackingDC, MainWindowDC, MainBackingDC;
extern HBITMAP BackingBitmap;

// Window settings in force when the main window is created on first need.
extern RECT MainWindowRect;            // left, top, width (right), height (bottom)
extern char MainWindowTitle[256];
extern DWORD MainWindowStyle;
extern int32_t TextColumns, TextRows;
extern int32_t ControlIdCounter;       // next id handed to a created control
extern bool InputSeenFlag;             // keyboard or mouse input arrived

// Destroys the main window (when it exists) with its contexts and backing
// bitmap, then ends the process with ProgramExitCode. Never returns.
[[noreturn]] void CloseMainWindowAndHalt();
