// Error reporting: the three entry points for errors, warnings and hints, the
// error state that programs read through system variables, the reporting
// steps (debug output line, LOGFILE line, "TOLMIC.LOG" entry, message box)
// by error level.
#pragma once
#include <cstdint>
#include <string>

// The first pending problem; ErrorNumber 0 means none is pending.
extern int32_t ErrorNumber;
extern std::string ErrorText;   // detail text passed with the number
extern int32_t ErrorLine;       // source line (compiled code: the line index)
extern std::string ErrorFile;   // source file at the time of the problem
// Kind of the last report: 0 none, 1 warning or hint, 2 error.
extern int32_t LastReportKind;
// Errors raised so far, pending or not: a handler compares it around an
// argument to learn that reading the argument failed even when an earlier
// error is still pending.
extern uint32_t RaisedErrorCount;
// Errors, warnings and hints reported so far. A report may show a box,
// which lets messages through and so program code run: what was found
// before one may have changed after it.
extern uint32_t ReportedProblemCount;

// Record the problem when none is pending, then report it by the error level
// (Settings.ErrorLevel; below -1 nothing is reported). Each returns unless
// the report stops the program.
void RaiseError(int32_t number, const std::string& detail);
void RaiseWarning(int32_t number, const std::string& detail);
void RaiseHint(int32_t number, const std::string& detail);

// The reporting steps, each with the full text (message text and detail).
// ShowError never returns at error level 0 and above: it shows the box
// "Tolmar Fehler", cleans up and ends the process with exit code 2.
void ShowError(const std::string& text);
void ShowWarning(const std::string& text);
void ShowHint(const std::string& text);

// The message text of a number, as the message table gives it.
std::string GetMessageText(int32_t number);

// Whether the running program's reports name positions in its source text:
// errors and warnings give the source file and line, and the entries that an
// outside debugger reads in "TOLMIC.LOG" are written. Cleared at start-up for
// compiled code, which knows only the index of its line: its reports give
// that, in a form of their own, and write no such entries.
extern bool ReportsSourcePositions;

// Writes one key of section "DEBUG" of "TOLMIC.LOG" (in the Windows folder),
// the value cut to the length the system takes; nothing unless reports name
// source positions.
void WriteLogIniKey(const char* key, const std::string& value);

// Appends the line and a line end to the file the LOGFILE setting names. The
// file is only opened for appending, never created; when that fails, or no
// LOGFILE is set, nothing is written.
void AppendLogFileLine(const std::string& line);

// Receives every "ERROR:" and "WARN:" line (at most 32767 characters).
// Defaults to the system debug output; tests put their own sink here.
using DebugLineSink = void (*)(const char* line);
extern DebugLineSink DebugLineOutput;
