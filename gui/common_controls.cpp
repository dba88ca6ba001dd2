// Registers every common-control class group before the program runs, so
// controls of any kind can be created by class name.
#include "gui/common_controls.h"

#include <windows.h>
#include <commctrl.h>

void InitCommonControlClasses() {
  InitCommonControls();
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = 0xFFF;  // list views up to internet address controls
  InitCommonControlsEx(&icc);
}
