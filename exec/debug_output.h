// Shared pieces of the debugger directives and the trace: the trace switch,
// the file named last in a "FILE:" line, the debug output lines, the
// "TOLMIC.LOG" entries of breakpoints, debug information and trace, and the
// information box.
#pragma once
#include <string>

// Set by TRACEON, cleared by TRACEOFF and by DebugSetMode unless it leaves
// the debug mode at 2.
extern bool TraceEnabled;
// Source file named in the last "FILE:\t" line.
extern std::string LastTraceFile;

// The source line of the current statement in decimal.
std::string CurrentSourceLineText();
// Sends one line (at most 32767 characters) to the debug output.
void SendDebugLine(const std::string& line);
// Sends "FILE:\t" and the current source file when it differs from the file
// of the last such line, then the statement line: source line, tab, text.
void SendStatementLines(const std::string& statementText);

// Writes the keys TYPE, FILE and ERRNO ("0") of the "TOLMIC.LOG" entry, or
// TEXT and LINE; source text only.
void WriteDebugLogHead(const char* type);
void WriteDebugLogText(const std::string& text);
void WriteDebugLogLine();

// The information box on the main window (OK, Cancel, information icon);
// Cancel raises error 999. After OK the main window is repainted and the
// focus goes back where it was.
void ShowDebugInfoBox(const std::string& caption, const std::string& text);
