// The open and save dialogs of the system, driven by one "|"-separated text
// that is either a filter list (description|pattern|...) or a default name.
#pragma once
#include <windows.h>

#include <string>

// Shows the open dialog; text is the filter or the initial name in, the
// chosen path out (several files joined by "|" with option bit 0). True when
// the user confirmed a name.
bool RunOpenFileDialog(HWND owner, std::string& text, const std::string& title, int options);
bool RunSaveFileDialog(HWND owner, std::string& text, const std::string& title, int options);
