// The debug output lines, log entries, information box and LOGFILE lines of
// the debugger directives and the trace.
#include "exec/debug_output.h"

#include <windows.h>

#include <cstdio>

#include "core/settings.h"
#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/text_helpers.h"
#include "gui/main_window.h"

bool TraceEnabled = false;
std::string LastTraceFile;

namespace {
constexpr size_t MaxBufferText = 32767;
constexpr char LogIniFile[] = "TOLMIC.LOG";
constexpr char LogSection[] = "DEBUG";

void WriteLogKey(const char* key, const std::string& value) {
  if (CompiledCodeMode) return;
  WritePrivateProfileStringA(LogSection, key, value.substr(0, MaxBufferText).c_str(), LogIniFile);
}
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
  WriteLogKey("TYPE", type);
  WriteLogKey("FILE", CurrentSourceFile);
  WriteLogKey("ERRNO", "0");
}

void WriteDebugLogText(const std::string& text) { WriteLogKey("TEXT", text); }

void WriteDebugLogLine() { WriteLogKey("LINE", CurrentSourceLineText()); }

void ShowDebugInfoBox(const std::string& caption, const std::string& text) {
  HWND focus = GetFocus();
  HWND owner = MainWindow && IsWindow(MainWindow) ? MainWindow : nullptr;
  const int answer = MessageBoxA(owner, text.substr(0, MaxBufferText).c_str(),
                                 caption.substr(0, MaxBufferText).c_str(),
                                 MB_OKCANCEL | MB_ICONINFORMATION);
  if (answer == IDCANCEL) RaiseError(Err::ProgramAborted, "");
  if (owner) {
    InvalidateRect(owner, nullptr, FALSE);
    UpdateWindow(owner);
  }
  if (focus) SetFocus(focus);
}

void AppendProgramLogLine(const std::string& line, bool dated) {
  if (Settings.LogFile.empty()) return;
  HANDLE file = CreateFileA(Settings.LogFile.c_str(), FILE_APPEND_DATA,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  std::string out;
  if (dated) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02u.%02u.%04u - %02u:%02u - ", now.wDay, now.wMonth,
                  now.wYear, now.wHour, now.wMinute);
    out = stamp;
  }
  out += line;
  out += "\r\n";
  DWORD written = 0;
  WriteFile(file, out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
  CloseHandle(file);
}
