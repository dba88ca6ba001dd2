// The fonts of the text screen by their index 0..3, as they are drawn: the
// stock fonts of TextFontTable, with a fixed stand-in where the system has
// no OEM font.
#pragma once
#include <windows.h>

// The font of text font index (index and 3).
HFONT TextFont(int index);
