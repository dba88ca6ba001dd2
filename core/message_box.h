// The message boxes of the three programs: every box they show goes through
// here, so its text and caption never exceed what the system can convert.
#pragma once
#include <windows.h>

#include <string>

// MessageBoxA with the text and caption cut to the system's text length.
int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);
