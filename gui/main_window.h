// The main text window: the program's console and default drawing surface, a
// window of the class "FENSTER" made on first need. This header holds the
// window's handles and drawing contexts, the settings it is created from, its
// creation and repainting, the message handlers its procedures call, and the
// two routines that end the process through it.
#pragma once
#include <windows.h>

#include <cstdint>

// The main window. The procedures of the class "FENSTER" set it to the window
// of every message they process, so with several windows of that class it
// names the one that last received a message.
extern HWND MainWindow;
extern HWND MainWindowAtCreation;  // the window as created; owns the wait timers
extern HWND MenuWindow;            // the window whose menu bar the menu statements change
extern bool MainWindowCreated;     // from WM_CREATE to WM_DESTROY
extern HMENU CurrentMenu;          // the menu bar loaded at creation
extern const char* const MainWindowClassName;  // "FENSTER"

// DrawDC receives all drawing (other code redirects it while printing or
// painting), BackingDC the same drawing in parallel into BackingBitmap;
// MainWindowDC and MainBackingDC keep the pair made at creation.
extern HDC DrawDC, BackingDC, MainWindowDC, MainBackingDC;
extern HBITMAP BackingBitmap;

// Window settings in force when the main window is created on first need.
extern RECT MainWindowRect;            // left, top, width (right), height (bottom)
// The window's place is the middle of the screen, worked out when the window
// is made: the start-up's default, until WINDOW places it.
extern bool MainWindowCentred;
extern char MainWindowTitle[256];
extern DWORD MainWindowStyle, MainWindowExStyle;
extern bool NoMenuFlag, NullBrushFlag, DialogModeFlag, StartHidden;

// The screen size in pixels, read at creation.
extern int16_t ScreenPixelWidth, ScreenPixelHeight;
// The text grid in use: client width div 8 and client height div 13 just
// after creation; not changed by later resizing.
extern int32_t TextColumns, TextRows;
extern int32_t ControlIdCounter;       // next id handed to a created control
extern bool InputSeenFlag;             // keyboard or mouse input arrived

// Creates the main window unless it exists; on every call MenuWindow :=
// MainWindow.
void CreateMainWindow();
// Creates the main window when it does not exist yet (text output, drawing).
void EnsureMainWindow();
// Lays the text grid from the current client area, within the capacity of the
// cell buffers (at least one cell).
void SetTextGridFromClient();
// Invalidates the whole main window without erasing and updates it at once.
void RepaintMainWindow();

// Destroys the main window (when it exists) with its contexts and backing
// bitmap, then ends the process with ProgramExitCode. Never returns.
[[noreturn]] void CloseMainWindowAndHalt();
// Releases the main window's own context (the fatal path, before the window
// closes).
void ReleaseMainWindowDC();
// The reaction to WM_QUIT: releases what the program holds (the window's
// context, the internal list, the numbered files), then
// CloseMainWindowAndHalt.
[[noreturn]] void ShutdownTextWindow();

// Message handlers of the "FENSTER" procedures.
void OnMainWindowCreate(HWND window);
void OnMainWindowDestroy(HWND window);
// The last message of any "FENSTER" window: when another window of the class
// goes, MainWindow names the main window again.
void OnFensterWindowGone(HWND window);
void OnPaint(HWND window);
void OnGetMinMaxInfo();
void OnMainWindowMove();
