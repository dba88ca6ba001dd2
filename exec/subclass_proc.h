// The window procedure of subclassed windows and the SUBCLASS statement that
// installs it.
#pragma once
#include <windows.h>

// Runs the program's SUBCLASSPROC for a message of a subclassed window while
// the program waits for input, then, unless the SUBCLASSPROC set WINPROC to
// 0, the window's previous window procedure. Window messages are not pumped
// meanwhile (FASTMODE is on for the call).
LRESULT CALLBACK SubclassWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
