// What the standard dialogs leave for the program to read: the closing
// button (%BUTTON), the text chosen in a list or file dialog ($GETTEXT), the
// index chosen in a list dialog (%GETCURSEL), the text entered in INPUT$
// ($GETINPUT) and the colour of CHOOSEFONT (%FONTCOLOR).
#pragma once
#include <cstdint>
#include <string>

extern int32_t LastDialogButton;
extern std::string LastDialogText;
extern int32_t ListChoiceIndex;
extern std::string InputDialogText;
extern int32_t ChosenFontColor;
