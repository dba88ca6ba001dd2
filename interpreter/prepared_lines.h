// The work of preparing a program line, done on the line's first run and kept
// beside it: the trimmed text, its keyword and rest, what the bracket check
// finds, the error context, the test or handler its keyword reaches and the
// line's prepared form (exec/line_engine.h). Program
// lines do not change while the program runs; each run of a program starts
// from unprepared lines.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/expr/statement_forms.h"

// A line's prepared form (TPreparedStatement, whose keyword and argument
// text are the line's as SplitStatement makes them) with what the
// interpreter's dispatch of the line needs.
struct TPreparedLine : TPreparedStatement {
  // What the preparation was made from.
  bool Ready = false;
  const char* SourceData = nullptr;  // where the stored line's text lay
  size_t SourceSize = 0;             // and its length
  bool HasPosition = false;  // the line has a source position
  // Its source file, the name's one copy that all lines of the file share
  // (the executor compares it with the current file on every statement),
  // and its line.
  const std::string* FileName = nullptr;
  int32_t SourceLine = 0;
  // What the statement starts from on every run.
  std::string Text;     // trimmed
  std::string Context;  // ErrorContext, when the line has a source position
  int BracketFault = 0;  // the error the bracket check raises, 0 for none
  // Direct dispatch: the keyword takes none of the executor's own rewriting
  // steps (directives, EXECUTE, one-line conditionals, labels, comments,
  // older forms), so the test or handler it reaches is known: Runner. Any
  // other line's Runner is the whole keyword dispatch (DispatchStatement).
  bool Direct = false;
  TStatementHandler Runner = nullptr;
  // The statement read as a function call by the executor's fall-back (a
  // method called as a statement), prepared as a statement's items are.
  mutable TPreparedItems CallItems;
};

// Marks every line unprepared: a new run of a program begins.
void ForgetPreparedLines();

// The prepared form of program line `line`, prepared now when it is new.
const TPreparedLine& PreparedLine(int32_t line);

// ErrorContext of a statement: "Zeile", the source line, the file and the
// statement text, written into out's existing storage.
void BuildErrorContext(std::string& out, const std::string& fileName, int32_t sourceLine,
                       const char* text, size_t length);
