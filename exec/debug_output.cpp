// The debug output lines, log entries, information box and LOGFILE lines of
// the debugger directives and the trace.
#include "exec/debug_output.h"

#include <windows.h>

#include <cstdio>

#include "core/settings.h"
#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/message_box.h"
#include "core/message_table.h"
#include "core/text_helpers.h"
#include "gui/main_window.h"

// Turns the current statement's position and text into debug output lines, log keys or a message
// box. LastTraceFile carries state between calls of SendStatementLines, so consecutive statements
// from one source file share a single file line.
bool TraceEnabled = false;
std::string LastTraceFile;

namespace {
constexpr size_t MaxBufferText = 32767;
}  // namespace

std::string CurrentSourceLineText() { return std::to_string(SourceLineNumberOf(CurrentLine)); }

void SendDebugLine(const std::string& line) {
  DebugLineOutput(line.substr(0, MaxBufferText).c_str());
}

void SendStatementLines(const std::string& statementText) {
  if (CurrentSourceFile != LastTraceFile) {
    SendDebugLine("FILE:\t" + CurrentSourceFile);
    LastTraceFile = CurrentSourceFile;
  }
  SendDebugLine(CurrentSourceLineText() + "\t" + statementText);
}

void WriteDebugLogHead(const char* type) {
  WriteLogIniKey("TYPE", type);
  WriteLogIniKey("FILE", CurrentSourceFile);
  WriteLogIniKey("ERRNO", "0");
}

void WriteDebugLogText(const std::string& text) { WriteLogIniKey("TEXT", text); }

void WriteDebugLogLine() { WriteLogIniKey("LINE", CurrentSourceLineText()); }

void ShowDebugInfoBox(const std::string& caption, const std::string& text) {
  // Read before the box opens, because the box takes the focus; a null result means there is
  // nothing to give back.
  HWND focus = GetFocus();
  // A destroyed main window leaves the box without an owner, and the repaint below is skipped too.
  HWND owner = MainWindow && IsWindow(MainWindow) ? MainWindow : nullptr;
  const int answer = ShowMessageBox(owner, text, caption, MB_OKCANCEL | MB_ICONINFORMATION);
  if (answer == IDCANCEL) RaiseError(Err::ProgramAborted, "");
  if (owner) {
    // FALSE leaves the background unerased; UpdateWindow then paints at once instead of waiting
    // for the message loop.
    InvalidateRect(owner, nullptr, FALSE);
    UpdateWindow(owner);
  }
  if (focus) SetFocus(focus);
}
