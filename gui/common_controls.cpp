// The window classes of a program's windows and controls: the common-control
// class groups and the class "DIALOG", registered on first need.
#include "gui/common_controls.h"

#include <windows.h>
#include <commctrl.h>

#include "gui/window_procs.h"

void InitCommonControlClasses() {
  InitCommonControls();
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = 0xFFF;  // list views up to internet address controls
  InitCommonControlsEx(&icc);
}

void PrepareWindowClasses() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  InitCommonControlClasses();
  RegisterDialogWindowClass();
}
