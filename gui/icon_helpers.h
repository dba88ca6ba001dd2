// Icons made from other icons.
#pragma once
#include <windows.h>

// A greyed copy of the icon: every visible pixel becomes a shade of `grey`
// by its brightness, the mask stays; the caller destroys it. 0 when the
// icon cannot be read.
HICON MakeGrayIcon(HICON icon, COLORREF grey);
