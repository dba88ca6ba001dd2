// Prepared lines: the form the executor keeps of each program line after
// it first ran. A line of one of the hot shapes (an assignment of a number
// expression to a simple number variable, and so on) is read once into its
// prepared form, which later passes run without going through the coded
// text again; every other line is marked to run the general way.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/program_lines.h"
#include "core/prepared_statement.h"

struct TInterpretState;

enum class LineShape : uint8_t {
  NumberLet,  // LET of a number expression to a number variable or element
  If,         // IF, IFNOT, ELSEIF, WHILE and WHILENOT with a number condition
  IfNot,
  ElseIf,
  While,
  WhileNot,
  For,        // FOR, its line target decoded
  EndFor,     // ENDFOR, WEND or ENDWHILE and ENDIF without argument text
  Wend,
  EndIf,
  Return,     // RETURN with a value
  Parameters, // PARAMETERS with a list of simple items
  General,    // any other line: its handler reads the coded text, its items
              // prepared as they are first evaluated
};

// A line's prepared forms (TPreparedStatement) with its shape, statement
// code and line target.
struct TPreparedCodeLine : TPreparedStatement {
  LineShape Shape = LineShape::NumberLet;
  uint8_t Code = 0;       // the line's statement code
  int32_t Target = 0;     // the line target of a block statement
  std::string Rest;       // For: the text after the line target
};

// Per program line: null until the line first ran, then its prepared form,
// or &GeneralCodeLine for a line that runs the general way.
extern std::vector<TPreparedCodeLine*> CodeLineForms;
extern TPreparedCodeLine GeneralCodeLine;

// The prepared form of a line that ran before and has one; null otherwise.
inline TPreparedCodeLine* KnownPreparedCodeLine(int32_t line) {
  if (CodeLineForms.size() != ProgramLines.size() || size_t(line) >= CodeLineForms.size())
    return nullptr;
  TPreparedCodeLine* form = CodeLineForms[size_t(line)];
  return form == &GeneralCodeLine ? nullptr : form;
}

// The prepared form of line `line` (whose bytes are `text`), made on its
// first run; null when the line always runs the general way (the prepared
// forms switched off).
TPreparedCodeLine* PreparedCodeLineFor(int32_t line, const std::string& text);

// Runs a prepared line as its statement handler would, with the statement
// code, trace and the executor's bookkeeping done by the caller. False when
// this pass must run the general way instead (a General line; a variable
// missing or of another type, nesting too deep): nothing has been changed
// then.
bool RunPreparedCodeLine(TPreparedCodeLine& line, TInterpretState& state);

// Drops every prepared form; called whenever the program lines are loaded.
void ForgetPreparedCodeLines();
