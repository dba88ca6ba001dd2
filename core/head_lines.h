// The index of head lines: for each kind of line a call or jump looks for
// (a procedure head, a DEF function, a label, ...), the first program line
// of each name, so that a call finds its line without reading the program
// from line 1. Each kind keeps the matching rule of a search from line 1
// exactly: a name found here is the line that search would stop at, and a
// name not found here is a line that search would not find.
//
// The index is made once per program text and made afresh when the lines
// change: whoever loads or alters ProgramLines or LineCount calls
// NoteProgramLinesChanged(); a different vector buffer, size or line count is
// noticed as well.
#pragma once
#include <cstdint>
#include <string>

enum class THeadKind : uint8_t {
  // Source lines (ProgramLines as they are).
  Proc,         // "PROC name": the name trimmed, ASCII letters upper-cased
  SubProc,      // "SUBPROC name": as Proc
  DefFunction,  // "DEF name(...)": the name before "(" without one "@", upper-cased by ANSI rules
  DefConstant,  // "DEF name value": the name up to the first blank, upper-cased by ANSI rules
  Label,        // a line's text up to its first ":", ASCII letters upper-cased (a
                // label with another ":" or none at its end: line by line)
  // Compiled code lines (as the runtime reads them).
  CodeSubProc,  // a SUBPROC line: the text after its statement byte and line target, upper-cased
  CodeLabel,    // a label line: its text after the statement byte up to its first
                // ":", upper-cased (other labels as for Label)
};

// Reads one compiled code line in its plain form.
using TCodeLineReader = const std::string& (*)(int32_t line);

// The first source line among 1..LineCount whose key of the kind is name, or
// 0. Lines past the end of ProgramLines are not looked at.
int32_t FindHeadLine(THeadKind kind, const std::string& name);

// A head line found before, for a look-up made again and again (a prepared
// call's procedure): the line, and the build of the index it was found in
// (0: none yet).
struct TKnownHead {
  int32_t Line = 0;
  uint32_t Build = 0;
};

// The build of the index of the source lines' heads in force now, the index
// made first when the lines changed: a number above 0 that changes whenever
// the index is made afresh, so that a line found in one build stays right
// while the build is the same.
uint32_t SourceHeadsBuild();

// The same for the compiled code kinds, the lines read through reader.
int32_t FindCodeHeadLine(THeadKind kind, const std::string& name, TCodeLineReader reader);

// Drops the index: the next look-up reads the program lines again.
void NoteProgramLinesChanged();
