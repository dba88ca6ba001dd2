// Releasing what the program holds before the process ends.
#include "exec/program_end.h"

#include "builtins/file_slots.h"
#include "core/upcalls.h"
#include "gui/main_window.h"
#include "gui/string_list.h"
#include "services/dbase/open_tables.h"

namespace {

// Closes an open print job and returns drawing to the main window's contexts.
// The print statements open no job yet, so there is nothing to close.
void EndOpenPrintJob() {}

}  // namespace

// The drawing statements keep no memory bitmap, saved pens, brushes or fonts
// and the MIDI output is never opened, so there is nothing held to release.
void FreeGraphicObjects() {}

void FreeListAndFileSlots() {
  CloseOpenTables();
  ClearListItems();
  FreeFileSlots();
}

void ReleaseProgram() {
  EndOpenPrintJob();
  ReleaseMainWindowDC();
  FreeGraphicObjects();
  FreeListAndFileSlots();
}

void InstallProgramEndUpcalls() {
  Upcalls.MainWindow = []() -> HWND { return MainWindow; };
  Upcalls.ReleaseProgram = ReleaseProgram;
  Upcalls.CloseMainWindowAndHalt = CloseMainWindowAndHalt;
}
