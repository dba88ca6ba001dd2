// Procedure and DEF lookups over the program lines.
#include "compiler/program_lookup.h"

#include "core/program_lines.h"
#include "core/text_helpers.h"

namespace Compiler {

namespace {

// The text after a line's first `length` characters when those, upper-cased,
// are `head`; false otherwise.
bool LineBeginsWith(const std::string& line, const char* head, size_t length, std::string& rest) {
  // The size test comes first because substr would hand back a shorter text for a short line. The
  // head must be given in upper case and be exactly length characters long; its blank is part of
  // it, so "PROCX" does not count as "PROC ".
  if (line.size() < length || UpperCaseAscii(line.substr(0, length)) != head) return false;
  rest = line.substr(length);
  return true;
}

}  // namespace

int32_t FindProcLine(const std::string& name) {
  std::string rest;
  // Entry 0 of ProgramLines holds no program line, which leaves 0 free to mean "not found". Only
  // the line's side is upper-cased, so name must already be in upper case.
  for (int32_t i = 1; i <= LineCount; ++i)
    if (LineBeginsWith(ProgramLines[i], "PROC ", 5, rest) && Trim(UpperCaseAscii(rest)) == name)
      return i;
  return 0;
}

int32_t FindDefFunctionLine(const std::string& name) {
  std::string rest;
  for (int32_t i = 1; i <= LineCount; ++i) {
    if (!LineBeginsWith(ProgramLines[i], "DEF ", 4, rest)) continue;
    std::string defined = Trim(rest.substr(0, 255));
    const size_t bracket = defined.find('(');
    // For "DEF @Sum(2) ..." the bracket is at position 4, which leaves "@SUM", and the next step
    // makes it "SUM".
    if (bracket != std::string::npos) defined = UpperCaseAscii(defined.substr(0, bracket));
    if (!defined.empty() && defined[0] == '@') defined.erase(0, 1);
    if (defined == name) return i;
  }
  return 0;
}

int32_t FindDefConstantLine(const std::string& name) {
  std::string rest;
  for (int32_t i = 1; i <= LineCount; ++i) {
    if (!LineBeginsWith(ProgramLines[i], "DEF ", 4, rest)) continue;
    const std::string defined = Trim(rest);
    const size_t blank = defined.find(' ');
    // "DEF Max 10" has its first blank at position 3 and is compared as "MAX".
    if (blank != std::string::npos && UpperCaseAscii(defined.substr(0, blank)) == name) return i;
  }
  return 0;
}

}  // namespace Compiler
