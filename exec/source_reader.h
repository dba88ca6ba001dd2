// The source reader: turns the program's source files into ProgramLines and
// LineDebugInfo. Pass 1 reads the lines (comments, continuation, includes,
// headers, tilde constants, statement split); pass 2 decides the conditional
// sections and finds the ERRORPROC and SUBCLASSPROC heads.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/procedures.h"

// A failure that stops loading: shown as a box without owner (error icon),
// then the process ends with exit code 1.
struct LoadStop {
  bool Stopped = false;
  std::string Caption;
  std::string Text;
};

extern std::string TildeConstantTable;   // ";NAME=VALUE;NAME=VALUE;..."
extern std::vector<std::string> SymbolList;
extern std::string IncludeDirectory;     // ";"-separated include and header directories
extern int32_t SubclassProcLine;

// The defined-symbol list: membership without regard to case.
bool IsSymbolDefined(const std::string& name);

// Resets the reader's tables: the tilde table to the built-in list, the
// symbol list to the predefined symbols of the interpreter.
void ResetSourceReader();

// Pass 1 over the main file (opened by the caller's name) into ProgramLines
// from entry 1; debugName is entered as file name in LineDebugInfo. Returns
// false with stop filled when loading must stop. Errors of the program text
// (159, 136) are raised through the error reporting.
bool ReadMainSource(const std::string& path, const std::string& debugName, LoadStop& stop);
// Pass 1 over source text held in memory (used by ReadMainSource and tests).
bool ReadMainSourceText(const std::string& text, const std::string& debugName, LoadStop& stop);
// Pass 2: conditional sections, ERRORPROC and SUBCLASSPROC heads.
void DecideConditionalSections();

// Tilde constants of one line. FindTildeConstant returns the position just
// after the first "~" outside string literals (0 when none) and the upper-cased
// name that follows. ReplaceTildeConstants replaces them all; on a name
// without definition (or endless replacement) it fills stop and returns false.
int FindTildeConstant(const std::string& line, std::string& name);
bool ReplaceTildeConstants(std::string& line, LoadStop& stop);

// Removes "/* ... */" comments from line; open says whether a comment was
// open when the line began and whether one is open at its end. Returns false
// for a "*/" without "/*".
bool StripBlockComment(std::string& line, bool& open);

// Splits text into physical lines (CR LF, LF or CR end a line).
std::vector<std::string> SplitPhysicalLines(const std::string& text);

// The path under which an include or header file named without a backslash is
// found: the current directory first, then each directory of
// IncludeDirectory (read from the editor's INI file when empty); the name as
// given when it is found nowhere. The compiler searches by the same rule.
std::string SearchIncludeFile(const std::string& name);
