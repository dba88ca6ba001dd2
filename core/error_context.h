// Where the executor stands, as error reporting reads it: the current line
// index, the current source file, the context text of the current statement,
// and the source line number that belongs to a line index.
#pragma once
#include <cstdint>
#include <string>

// Index of the program line being run (in compiled code the line index that
// reports print as it is).
extern int32_t CurrentLine;
// Source file of the current line.
extern std::string CurrentSourceFile;
// Second part of the error box for the current statement: "Zeile " with the
// source line, file and statement text; while loading, the line being read.
// Read it through CurrentErrorContext().
extern std::string ErrorContext;
// The context text kept with the running program line, so that running a
// statement copies no text: while ErrorContext is empty and this is set, it
// is the context. Whoever empties ErrorContext for good also clears this.
extern const std::string* StatementContext;

// The context of the current statement as reports show it.
inline const std::string& CurrentErrorContext() {
  return ErrorContext.empty() && StatementContext ? *StatementContext : ErrorContext;
}

// Physical source line of program line `line` from LineDebugInfo; 0 when the
// table holds no entry for it.
int32_t SourceLineNumberOf(int32_t line);
