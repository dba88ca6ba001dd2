// Starting other programs: WINEXEC and WINEXECWAIT run a command line,
// PEXEC and PEXECWAIT start the running executable again on a program file
// (at a procedure of this program when the text begins with "|"), SHELLEXEC
// opens a file through the shell, and GETEXITCODE reads a process's exit code.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "builtins/pexec_command.h"
#include "builtins/process_helpers.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/process_state.h"
#include "gui/main_window.h"

// The record as the shell's 32-bit interface defines it.
static_assert(sizeof(void*) != 4 || sizeof(SHELLEXECUTEINFOA) == 60);

namespace {

// Show modes outside 0..9 start the program hidden.
int32_t ShowModeArg(int32_t mode) { return mode < 0 || mode > 9 ? 0 : mode; }

// Reads WINEXEC's two arguments: the command line and its show mode.
std::string ReadCommandAndMode(TFunctionCall& call, int32_t& mode) {
  std::string command = ReadStringArg(call, ',');
  mode = ShowModeArg(ReadIntArg(call, ')'));
  return command;
}

std::string RunningExecutable() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

bool IsExistingFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Reads PEXEC's arguments and builds its command line; false (after error
// 306) when the program file does not exist.
bool ReadPexecCommand(TFunctionCall& call, std::string& commandLine) {
  bool more = MoreArguments();
  std::string program = ReadStringArg(call, more ? ',' : ')');
  std::vector<std::string> arguments;
  while (more) {
    more = MoreArguments();
    // Every value by its text form: numbers in NUMWIDTH and DECIMALS.
    EvalParam(call.Params, more ? ',' : ')', EvalMode::Any);
    arguments.push_back(EvalResult.Text);
  }
  if (!program.empty() && program[0] == '|') program = LoadedProgramFile + program;
  const std::string file = PexecProgramFile(program);
  if (!IsExistingFile(file)) {
    RaiseError(Err::FileNotFound, file);
    return false;
  }
  commandLine = BuildPexecCommandLine(RunningExecutable(), program, arguments);
  return true;
}

}  // namespace

void FnWinExec(TFunctionCall& call) {
  call.FunctionFound = true;
  int32_t mode = 0;
  const std::string command = ReadCommandAndMode(call, mode);
  SetLongResult(static_cast<int32_t>(RunProcess(command, mode)));
}

void FnWinExecWait(TFunctionCall& call) {
  call.FunctionFound = true;
  int32_t mode = 0;
  const std::string command = ReadCommandAndMode(call, mode);
  SetIntResult(RunProcessWait(command, mode) ? 1 : 0);
}

void FnPExec(TFunctionCall& call) {
  call.FunctionFound = true;
  std::string commandLine;
  const uint32_t id = ReadPexecCommand(call, commandLine) ? RunProcess(commandLine, -1) : 0;
  SetLongResult(static_cast<int32_t>(id));
}

void FnPExecWait(TFunctionCall& call) {
  call.FunctionFound = true;
  std::string commandLine;
  if (!ReadPexecCommand(call, commandLine)) {
    SetIntResult(0);
    return;
  }
  RunProcessWait(commandLine, 1);
  SetIntResult(LastProcessExitCode);
}

void FnShellExec(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string file = ReadStringArg(call, ',');
  const std::string verb = ReadStringArg(call, ',');
  const int32_t mode = ShowModeArg(ReadIntArg(call, ')'));
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NO_CONSOLE;
  info.hwnd = MainWindow;
  info.lpVerb = verb.empty() ? nullptr : verb.c_str();
  info.lpFile = file.c_str();
  info.nShow = mode;
  // The program owns the process handle and closes it.
  const HANDLE process = ShellExecuteExA(&info) ? info.hProcess : nullptr;
  SetLongResult(static_cast<int32_t>(reinterpret_cast<intptr_t>(process)));
}

void FnGetExitCode(TFunctionCall& call) {
  call.FunctionFound = true;
  SetIntResult(GetProcessExitCode(static_cast<uint32_t>(ReadIntArg(call, ')'))));
}
