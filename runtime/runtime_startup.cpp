// The runtime's main block: the start-up settings it shares with the
// interpreter under its own title, the executor of compiled code in the
// upcall table, then the loader (which sets the coded syntax of
// expressions), which never returns.
#include "runtime/runtime_startup.h"

#include <windows.h>

#include "exec/program_setup.h"
#include "exec/upcall_setup.h"
#include "gui/main_window.h"
#include "gui/text_window_unit.h"
#include "runtime/code_loader.h"
#include "runtime/code_upcalls.h"

void RuntimeStartup() {
  InitTextWindowUnit();
  SetWindowDefaults();
  lstrcpynA(MainWindowTitle, "Tolvane Runtime 0.9-32", sizeof MainWindowTitle);
  InstallUpcalls();
  InstallCodeUpcalls();
  LoadCodeProgram();
}
