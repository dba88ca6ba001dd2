// Console and window output of the compiler, its compile errors and stops.
#include "compiler/compiler_output.h"

#include <windows.h>

#include <cstdlib>

#include "compiler/compiler_state.h"
#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/message_box.h"
#include "core/message_table.h"
#include "core/process_state.h"
#include "core/program_lines.h"
#include "gui/main_window.h"
#include "gui/text_device.h"
#include "gui/text_screen.h"

namespace Compiler {

namespace {

// Sends text either to the console handle or to the text window, depending on ConsoleMode, and
// gathers the ways a run can end. Errors and stops first report in the form that suits the mode,
// then reach FinishCompiler, which calls the replaceable EndCompiler routine. ConsoleOutput is
// replaceable in the same way, so both can be swapped without changing the callers.
void WriteToConsoleHandle(const std::string& text) {
  // With no usable handle the text is dropped silently.
  if (ConsoleHandle == nullptr || ConsoleHandle == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(ConsoleHandle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// The code is stored first because CloseMainWindowAndHalt takes no argument.
void EndProcess(int exitCode) {
  ProgramExitCode = exitCode;
  CloseMainWindowAndHalt();
}

void WriteToWindow(const std::string& text) {
  Output << text;
  // Flushing hands the text to the window at once instead of leaving it in the buffer.
  Output.flush();
}

}  // namespace

ConsoleSink ConsoleOutput = WriteToConsoleHandle;
CompilerExit EndCompiler = EndProcess;

void FinishCompiler(int exitCode) {
  EndCompiler(exitCode);
  std::abort();  // an exit routine that returns is a fault of its own
}

void WriteProgress(const std::string& text) {
  if (ConsoleMode) ConsoleOutput(text);
  else WriteToWindow(text);
}

void WriteProgressLine(const std::string& text) {
  if (ConsoleMode) ConsoleOutput(text + "\r\n");
  else WriteToWindow(text + "\r\n");
}

void WriteWindowText(const std::string& text) {
  if (!ConsoleMode) WriteToWindow(text);
}

void WriteWindowLine(const std::string& text) {
  if (!ConsoleMode) WriteToWindow(text + "\r\n");
}

void WriteWindowAt(int column, int row, const std::string& text) {
  if (ConsoleMode) return;
  // The window has to exist before the cursor is placed in it.
  EnsureMainWindow();
  GotoTextCell(column, row);
  WriteToWindow(text);
}

std::string NumberText(int64_t n, int width) {
  std::string text = std::to_string(n);
  // Pads but never cuts: 42 in width 6 gets four leading blanks, while 1234567 keeps its seven
  // digits.
  if (width > 0 && static_cast<int>(text.size()) < width)
    text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

std::string LineContext(int32_t index, const std::string& text) {
  // An index outside the table, such as a negative one, yields a default record instead of an
  // out-of-range read.
  const Tdebuginfo info = index >= 0 && index < static_cast<int32_t>(LineDebugInfo.size())
                              ? LineDebugInfo[index]
                              : Tdebuginfo{};
  return GetMessageText(Err::LineCaption) + " " + NumberText(info.LineNo, 6) + " in " +
         info.FileName + ": \r\n" + text;
}

void CompileError(int number, const std::string& text) {
  // FatalConsoleError does not return, so the call below is reached in window mode only.
  if (ConsoleMode) FatalConsoleError(GetMessageText(number) + text);
  RaiseCompilerError(number, text);
}

void FatalConsoleError(const std::string& text) {
  // ErrorContext is printed as it stands, so it must describe the current line before an error is
  // raised.
  ConsoleOutput("\r\nFEHLER: " + text + "\r\n" + ErrorContext + "\r\n");
  FinishCompiler(2);
}

void RaiseCompilerError(int number, const std::string& detail) {
  RaiseError(number, detail);
  // Only a lowered error level lets the report return; the compile still ends.
  FinishCompiler(2);
}

void StopCompiler(int exitCode, const std::string& consoleText, const std::string& boxCaption,
                  const std::string& boxText) {
  if (ConsoleMode) ConsoleOutput(consoleText + "\r\n");
  else ShowMessageBox(nullptr, boxText, boxCaption, MB_OK | MB_ICONERROR);
  FinishCompiler(exitCode);
}

void ShowCompilerBox(const std::string& text, unsigned icon) {
  if (ConsoleMode) return;
  // The box gets an owner only while the main window still exists; otherwise it is shown without
  // one.
  ShowMessageBox(MainWindow && IsWindow(MainWindow) ? MainWindow : nullptr, text, CompilerTitle,
                 MB_OK | icon);
}

}  // namespace Compiler
