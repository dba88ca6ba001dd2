// The runtime's prepared lines: the form of each program line (see
// exec/line_engine.h), made on the line's first run and kept beside it until
// the program lines are loaded again.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/expr/statement_forms.h"
#include "core/program_lines.h"

// Per program line: null until the line first ran, then its form.
extern std::vector<std::unique_ptr<TPreparedStatement>> CodeLineForms;

// The form of line `line`, made now; a line index outside the program
// stops it as damaged.
const TPreparedStatement& MakeCodeLineForm(int32_t line);

// The form of line `line`, made on its first run.
inline const TPreparedStatement& CodeLineForm(int32_t line) {
  if (CodeLineForms.size() == ProgramLines.size() && size_t(line) < CodeLineForms.size())
    if (const TPreparedStatement* form = CodeLineForms[size_t(line)].get()) return *form;
  return MakeCodeLineForm(line);
}

// Drops every form; called whenever the program lines are loaded.
void ForgetPreparedCodeLines();
