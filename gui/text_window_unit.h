// The start of the text window's part of the system, run once before the
// program starts: the main window's style and title and the standard text
// streams bound to the text device. The class "DIALOG" is registered with the
// other window classes on first need (PrepareWindowClasses).
#pragma once

void InitTextWindowUnit();
