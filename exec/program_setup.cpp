// The start-up pieces the interpreter and the runtime share: the main
// window's defaults, the run-time defaults before the first statement, the
// start procedure's arguments, and the clean-up at the end of a run.
#include "exec/program_setup.h"

#include <windows.h>


#include "builtins/file_slots.h"
#include "core/settings.h"
#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/process_state.h"
#include "core/program_lines.h"
#include "core/text_helpers.h"
#include "exec/program_end.h"
#include "gui/main_window.h"
#include "gui/drawing_state.h"
#include "gui/text_window_unit.h"
#include "services/ftp_mail/ftp_members.h"
#include "services/sql/odbc_environment.h"
#include "services/opengl/tmgl_objects.h"

std::string StartProcName;
std::string MainFileName;

void SetWindowDefaults() {
  InputSeenFlag = false;
  ControlIdCounter = 1000;
  MainWindowStyle = 0xF0000;
  TextColumns = 79;
  TextRows = 32;
  // Centred on the screen, whose size is read when the window is made: a
  // program that never shows a window never connects to the display.
  MainWindowCentred = true;
  MainWindowRect.left = 0;
  MainWindowRect.top = 0;
  MainWindowRect.right = 640;
  MainWindowRect.bottom = 480;
  lstrcpynA(MainWindowTitle, "Tolvane Interpreter 0.9-32", sizeof MainWindowTitle);
}

void SetRunTimeDefaults() {
  SetSettingsRunTimeDefaults();
  ErrorNumber = 0;
  LastReportKind = 0;
  ReportsSourcePositions = true;
  CurrentLine = 0;
  CurrentSourceFile = MainFileName;
  ErrorContext.clear();
  StatementContext = nullptr;
  // The "DISPLAY" context is made on first use (DisplayContext).
  ResetTmglTable();
}

[[noreturn]] void EndProgram() {
  FreeOdbcEnvironment();
  QuitFtpAtProgramEnd();
  EndPrintJobAtProgramEnd();
  if (MainWindow && MainWindowDC) ReleaseDC(MainWindow, MainWindowDC);
  if (DisplayDC) DeleteDC(DisplayDC);
  DisplayDC = nullptr;
  FreeGraphicObjects();
  FreeListAndFileSlots();
  CloseMainWindowAndHalt();
}

int FillStartArguments(const std::vector<std::string>& args, TParStack& params) {
  int count = 0;
  for (const std::string& arg : args) {
    if (count == ParamSlots - 1) break;  // arguments beyond 15 have no slot
    ++count;
    params.Slots[count].Text.Assign(arg);
    int64_t asInt = 0;
    if (ReadInt64Text(arg, asInt)) {
      params.Slots[count].Int64 = asInt;
      params.Slots[count].Float = static_cast<double>(asInt);
    } else {
      params.Slots[count].Int64 = 0;
      params.Slots[count].Float = ParseFloatSafe(arg);
    }
  }
  return count;
}
