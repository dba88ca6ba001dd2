// Start-up of the text window's part of the system.
#include "gui/text_window_unit.h"

#include <windows.h>

#include "gui/main_window.h"
#include "gui/text_device.h"

void InitTextWindowUnit() {
  MainWindowStyle = 0xCF0000;
  MainWindowExStyle = 0;
  // The title until the start-up sets its banner: the program's file name.
  GetModuleFileNameA(nullptr, MainWindowTitle, sizeof MainWindowTitle);
  AssignTextDevice(Output);
  AssignTextDevice(Input);
}
