// Start values of what the standard dialogs leave for the program.
#include "gui/dialog_results.h"

int32_t LastDialogButton = 0;
std::string LastDialogText;
int32_t ListChoiceIndex = 0;
std::string InputDialogText;
int32_t ChosenFontColor = 0;
