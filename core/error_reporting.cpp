// Error reporting: recording the first pending problem, the debug output and
// LOGFILE lines, the "TOLMIC.LOG" entry, the error, warning and hint boxes,
// and the fatal path that cleans up and ends the process with exit code 2.
#include "core/error_reporting.h"

#include <windows.h>

#include <cstdio>

#include "core/settings.h"
#include "core/error_context.h"
#include "core/message_box.h"
#include "core/message_table.h"
#include "core/process_state.h"
#include "core/system_text.h"
#include "core/text_helpers.h"
#include "core/upcalls.h"

int32_t ErrorNumber = 0;
std::string ErrorText;
int32_t ErrorLine = 0;
std::string ErrorFile;
int32_t LastReportKind = 0;
uint32_t RaisedErrorCount = 0;
uint32_t ReportedProblemCount = 0;

namespace {

void SendToDebugOutput(const char* line) { OutputDebugStringA(line); }

constexpr size_t MaxDebugLineLength = 32767;
constexpr char LogIniFile[] = "TOLMIC.LOG";
constexpr char LogSection[] = "DEBUG";

// Records the problem unless an earlier one is still pending.
void RecordProblem(int32_t number, const std::string& detail) {
  ++ReportedProblemCount;
  // Every report may show a box, which lets messages through: program code
  // may then read the last result.
  WritePendingResultTexts();
  if (ErrorNumber != 0) return;
  ErrorText = detail;
  ErrorLine = ReportsSourcePositions ? SourceLineNumberOf(CurrentLine) : CurrentLine;
  ErrorFile = CurrentSourceFile;
  ErrorNumber = number;
}

// "ERROR:\t" or "WARN:\t" line for the current position; the number is always
// the pending one.
std::string BuildDebugLine(bool warning, const std::string& text) {
  std::string line = warning ? "WARN:\t" : "ERROR:\t";
  const std::string number = std::to_string(ErrorNumber);
  if (ReportsSourcePositions) {
    line += CurrentSourceFile + " (" + std::to_string(SourceLineNumberOf(CurrentLine)) + ") " +
            number + ":" + text;
  } else {
    line += std::to_string(CurrentLine) + "\t" + number + (warning ? "\t" : ":") + text;
  }
  return line;
}

// The LOGFILE line of an error or warning: "dd.mm.yyyy - hh:mm - " and the
// debug line.
void AppendDatedLogFileLine(const std::string& line) {
  if (Settings.LogFile.empty()) return;
  SYSTEMTIME now;
  GetLocalTime(&now);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%02u.%02u.%04u - %02u:%02u - ", now.wDay, now.wMonth,
                now.wYear, now.wHour, now.wMinute);
  AppendLogFileLine(stamp + line);
}

void WriteDebugAndLogFileLine(bool warning, const std::string& text) {
  const std::string line = BuildDebugLine(warning, text);
  DebugLineOutput(line.substr(0, MaxDebugLineLength).c_str());
  AppendDatedLogFileLine(line);
}

// The "TOLMIC.LOG" entry that an outside debugging tool reads: the section
// always describes the last report that names a source position.
void WriteLogIniEntry(const char* type, const std::string& text) {
  if (!ReportsSourcePositions) return;
  WriteLogIniKey("TYPE", type);
  WriteLogIniKey("LINE", std::to_string(SourceLineNumberOf(CurrentLine)));
  WriteLogIniKey("FILE", CurrentSourceFile);
  WriteLogIniKey("ERRNO", std::to_string(ErrorNumber));
  WriteLogIniKey("TEXT", text);
}

// Second part of an error or warning box: the statement's context in source
// text, "Zeile" with the right-aligned line index in compiled code.
std::string BoxContext() {
  if (ReportsSourcePositions) return CurrentErrorContext();
  char index[16];
  std::snprintf(index, sizeof index, "%6d", static_cast<int>(CurrentLine));
  return GetMessageText(Err::LineCaption) + index + "!";
}

HWND BoxOwner() {
  HWND window = Upcalls.MainWindow ? Upcalls.MainWindow() : nullptr;
  return window && IsWindow(window) ? window : nullptr;
}

// Repaints the main window at once after a box was confirmed.
void RefreshMainWindow() {
  HWND window = BoxOwner();
  if (!window) return;
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

// Ends the process after the error box: releases what the program holds,
// closes the main window and exits with exit code 2.
[[noreturn]] void EndAfterError() {
  if (Upcalls.ReleaseProgram) Upcalls.ReleaseProgram();
  ProgramExitCode = 2;
  if (Upcalls.CloseMainWindowAndHalt) Upcalls.CloseMainWindowAndHalt();
  ExitProcess(static_cast<UINT>(ProgramExitCode) & 0xFF);
}

}  // namespace

bool ReportsSourcePositions = true;

void WriteLogIniKey(const char* key, const std::string& value) {
  if (!ReportsSourcePositions) return;
  WritePrivateProfileStringA(LogSection, key, SystemText(value).c_str(), LogIniFile);
}

void AppendLogFileLine(const std::string& line) {
  if (Settings.LogFile.empty()) return;
  HANDLE file = CreateFileA(Settings.LogFile.c_str(), FILE_APPEND_DATA,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string out = line + "\r\n";
  DWORD written = 0;
  WriteFile(file, out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
  CloseHandle(file);
}

DebugLineSink DebugLineOutput = SendToDebugOutput;

std::string GetMessageText(int32_t number) { return LookupMessageText(number); }

void RaiseError(int32_t number, const std::string& detail) {
  ++RaisedErrorCount;
  RecordProblem(number, detail);
  if (Settings.ErrorLevel > -2) ShowError(LookupMessageText(number) + detail);
}

void RaiseWarning(int32_t number, const std::string& detail) {
  RecordProblem(number, detail);
  if (Settings.ErrorLevel > -2) ShowWarning(LookupMessageText(number) + detail);
}

void RaiseHint(int32_t number, const std::string& detail) {
  RecordProblem(number, detail);
  if (Settings.ErrorLevel > -2) ShowHint(LookupMessageText(number) + detail);
}

void ShowError(const std::string& text) {
  while (ShowCursor(TRUE) < 0) {
  }
  LastReportKind = 2;
  WriteDebugAndLogFileLine(false, text);
  if (Settings.ErrorLevel == -1) return;

  WriteLogIniEntry("ERROR", text);
  const std::string box = text + "\r\n\r\n" + BoxContext();
  ShowMessageBox(BoxOwner(), box, "Tolmar Fehler", MB_OK | MB_ICONERROR);

  EndAfterError();
}

void ShowWarning(const std::string& text) {
  LastReportKind = 1;
  if (Settings.ErrorLevel == 2) {
    ShowError(text);
    return;
  }
  WriteDebugAndLogFileLine(true, text);
  if (Settings.ErrorLevel != 1) return;

  WriteLogIniEntry("WARNING", text);
  const std::string box = text + "\r\n\r\n" + BoxContext();
  if (ShowMessageBox(BoxOwner(), box, "Tolmar Warnung", MB_OKCANCEL | MB_ICONEXCLAMATION) ==
      IDCANCEL) {
    // Stops the program; the report carries the warning's number, still pending.
    RaiseError(Err::ProgramAborted, "");
    return;
  }
  RefreshMainWindow();
  ErrorNumber = 0;
}

void ShowHint(const std::string& text) {
  LastReportKind = 1;
  if (Settings.ErrorLevel == 2) {
    ShowError(text);
    return;
  }
  if (Settings.ErrorLevel != 1) return;
  ShowMessageBox(BoxOwner(), text, GetMessageText(Err::HintCaption), MB_OK | MB_ICONEXCLAMATION);
  RefreshMainWindow();
  ErrorNumber = 0;
}
