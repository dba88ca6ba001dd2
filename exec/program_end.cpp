// Releasing what the program holds before the process ends.
#include "exec/program_end.h"

#include "builtins/file_slots.h"
#include "core/settings.h"
#include "core/upcalls.h"
#include "exec/print_jobs.h"
#include "gui/drawing_state.h"
#include "gui/main_window.h"
#include "gui/string_list.h"
#include "services/dbase/open_tables.h"
#include "services/music/music_state.h"

namespace {

// Closes an open print job, so its last page is printed, and returns
// drawing to the main window's contexts.
void EndOpenPrintJob() {
  if (PrintJobActive && PrinterDC) EndPrintJob();
}

}  // namespace

// The drawing objects the statements made: pen, brush, font and the memory
// bitmap with its context; and the MIDI output, after the background player
// (if one still plays) has ended.
void FreeGraphicObjects() {
  FreeDrawingObjects();
  CloseMusicOutput();
}

void FreeListAndFileSlots() {
  CloseOpenTables();
  ClearListItems();
  FreeFileSlots();
}

void EndPrintJobAtProgramEnd() { EndOpenPrintJob(); }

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
