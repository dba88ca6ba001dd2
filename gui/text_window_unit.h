// The start of the text window's part of the system, run once before the
// program starts: the main window's style and title, the class "DIALOG", and
// the standard text streams bound to the text device.
#pragma once

void InitTextWindowUnit();
