// The prepared form of one program line, the same for both executors: each
// keeps one of these beside every line it has run (with what its own
// dispatch needs around it); the line engine (exec/line_engine.h) makes it
// and runs the line from it with the engine of core/expr/.
#pragma once
#include <cstdint>
#include <string>

#include "core/expr/declaration_list.h"
#include "core/expr/form.h"
#include "core/expr/items.h"
#include "core/expr/let.h"
#include "core/inc_dec.h"

struct TInterpretState;

// A statement handler, or an executor's runner of a statement code.
using TStatementHandler = void (*)(TInterpretState&);

// How a line runs, decided once from its statement code by the list of
// prepared lines (core/codes/prepared_lines.def, where each shape is
// described); General for a line of any other code and for one whose form
// could not be made. The shapes from Change on run their form without the
// handler, out of the line engine's short path.
enum class LineShape : uint8_t {
  General,
  Assignment,
  Condition,
  Value,
  LoopHead,
  BlockEnd,
  LoopEnd,
  Change,
  Declarations,
  Parameters,
  Var,
};

struct TPreparedStatement {
  LineShape Shape = LineShape::General;
  uint8_t Code = 0;  // the statement code; 0 for a line no keyword names
  // The line target decoded with the form (compiled code), -1 for none: the
  // handler takes it from here (TakeLineTarget), not from the arguments.
  int32_t Target = -1;
  // What the statement starts from: its keyword in StatementKeyword, its
  // argument text in StatementArgs (after the line target when that was
  // decoded).
  std::string Keyword;
  std::string Args;
  // An assignment of a number or text to a simple variable or a number
  // element, read once.
  TPreparedLet Let;
  // The whole argument text as one expression, read once: a condition, or
  // the value of RETURN; for INC and DEC the amount, for VAR the value.
  TPreparedExpression Expression;
  // The variable and amount of INC or DEC, read once.
  TPreparedChange Change;
  // The item list of DECLARE or PARAMETERS, or the item of VAR, read once.
  TPreparedDeclarations Declarations;
  // The items of the argument text, read as the handler first evaluates
  // each (see core/expr/items.h); they grow while the line runs.
  mutable TPreparedItems Items;
  bool HasItems = false;
};
