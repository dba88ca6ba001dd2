// The interpreter's start-up: the command line and the open dialog, loading
// and preprocessing of the source, the start procedure with its arguments,
// and the run.
#include "interpreter/startup.h"

#include <windows.h>

#include <cstdlib>
#include <fstream>

#include "builtins/file_slots.h"
#include "core/settings.h"
#include "core/error_reporting.h"
#include "core/imported_functions.h"
#include "core/message_box.h"
#include "core/message_table.h"
#include "core/process_state.h"
#include "core/program_lines.h"
#include "core/text_helpers.h"
#include "exec/interpret.h"
#include "exec/program_setup.h"
#include "exec/program_queues.h"
#include "exec/source_reader.h"
#include "gui/file_dialogs.h"
#include "gui/main_window.h"
#include "gui/text_window_unit.h"
#include "interpreter/activation_loop.h"

// Turns the first command-line argument into a program file and an optional start procedure, falls
// back to a file dialog, and hands the loaded source to Interpret. Control runs one way, from
// InterpreterStartup through LoadProgram to EndProgram, and much of the outcome travels in globals
// such as SourceFileName and StartProcName. File slots, the function table and the queues are set
// up before the source is read. A failed read ends with exit code 1.
std::string SourceFileName;

namespace {

constexpr size_t kMaxFileNameLength = 255;

// Opens the file only as a test; the stream closes on return. Empty names and names over 255
// characters fail without a disk access.
bool CanOpenForReading(const std::string& name) {
  if (name.empty() || name.size() > kMaxFileNameLength) return false;
  std::ifstream in(name, std::ios::binary);
  return static_cast<bool>(in);
}

}  // namespace


namespace {

[[noreturn]] void StopLoading(const LoadStop& stop) {
  ShowMessageBox(nullptr, stop.Text, stop.Caption, MB_OK | MB_ICONERROR);
  ProgramExitCode = 1;
  CloseMainWindowAndHalt();
}

// Asks for a program file until a readable one is chosen; a cancelled dialog
// shows the usage box and ends with exit code 2.
std::string ChooseProgramFile() {
  for (;;) {
    // The same string carries the filter in and the chosen path out, so it is rebuilt on each
    // pass.
    std::string text = "Tolmic-Source (*.tms, *.tmsx, *.tolmic)|*.TMS;*.TMSX;*.TOLMIC|All (*.*)|*.*";
    const std::string title = "Tolvane-" + GetMessageText(Err::LoadFileTitle);
    if (!RunOpenFileDialog(nullptr, text, title, 0)) {
      ShowMessageBox(nullptr, GetMessageText(Err::UsageInterpreter), "Tolvane",
                     MB_OK | MB_ICONERROR);
      ExitProcess(2);
    }
    std::string chosen = Trim(text);
    if (chosen.size() > kMaxFileNameLength) chosen.resize(kMaxFileNameLength);
    if (CanOpenForReading(chosen)) return chosen;
  }
}

}  // namespace



void SplitProgramArgument(const std::string& arg, std::string& filePart, std::string& startProc) {
  const size_t bar = arg.find('|');
  // "demo|Main" gives "demo.TOLMIC" and "Main"; a bar in first place does not split, so "|Main"
  // stays whole as the file part.
  if (bar != std::string::npos && bar > 0) {
    filePart = arg.substr(0, bar);
    startProc = arg.substr(bar + 1);
  } else {
    filePart = arg;
    startProc.clear();
  }
  if (!filePart.empty() && filePart.find('.') == std::string::npos) filePart += ".TOLMIC";
}


void LoadProgram() {
  TParStack params;
  TildeConstantTable.clear();
  MainWindow = nullptr;
  SourceFileName.clear();
  StartProcName.clear();

  std::vector<std::string> args;
  for (int i = 1; i < __argc; ++i) args.emplace_back(__argv[i]);

  std::string filePart;
  if (!args.empty()) {
    SplitProgramArgument(args[0], filePart, StartProcName);
    // The start procedure is dropped along with an unreadable file, because the dialog below opens
    // only when both are empty.
    if (!filePart.empty() && !CanOpenForReading(filePart)) {
      filePart.clear();
      StartProcName.clear();
    }
  }
  MainFileName = args.empty() ? std::string() : args[0];
  if (filePart.empty() && StartProcName.empty()) {
    filePart = ChooseProgramFile();
    // Errors and logs name the chosen file.
    MainFileName = filePart;
  }
  SourceFileName = filePart;
  LoadedProgramFile = filePart;
  {
    std::string dir(32767, '\0');
    DWORD n = GetEnvironmentVariableA("TMR_PATH", dir.data(), static_cast<DWORD>(dir.size()));
    // The call returns 0 for an unset variable and the needed size when the buffer is too small;
    // both cases leave the directory empty.
    IncludeDirectory = n < dir.size() ? dir.substr(0, n) : std::string();
  }

  for (int i = 0; i < ParamSlots; ++i) params.ClearSlot(i);
  AllocateFileSlots();
  DllFunctionTable = new TNumTable();
  CreateProgramQueues();
  InstallInterpreterUpcalls();
  ResetSourceReader();

  Settings.ErrorLevel = 0;
  LoadStop stop;
  if (!ReadMainSource(SourceFileName, MainFileName, stop)) StopLoading(stop);
  DecideConditionalSections();
  SetRunTimeDefaults();

  int32_t startLine = 0;
  if (!StartProcName.empty()) {
    startLine = FindStartProcedure(StartProcName);
    if (startLine == 0) {
      RaiseError(Err::ProcedureNotFound, StartProcName);
    } else {
      // StartProcName can only come from args[0], so begin() + 1 is valid here even when no
      // further arguments follow.
      std::vector<std::string> startArgs(args.begin() + 1, args.end());
      ParamCount = FillStartArguments(startArgs, params);
    }
  }
  Interpret(params, startLine);
  EndProgram();
}

void InterpreterStartup() {
  InitTextWindowUnit();
  SetWindowDefaults();
  // Must come last, since it does not return.
  LoadProgram();
}
