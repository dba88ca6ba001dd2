// The prepared forms of one program line, the same for both executors: each
// keeps one of these beside every line it has run (with what its own
// dispatch needs around it) and runs the forms with the shared code of
// core/prepared_expression.*, core/prepared_parameters.* and
// core/prepared_items.*.
#pragma once
#include "core/prepared_expression.h"
#include "core/prepared_items.h"
#include "core/prepared_parameters.h"

struct TPreparedStatement {
  // An assignment of a number or text to a simple variable or a number
  // element, read once.
  TPreparedLet Let;
  // The whole argument text as one expression, read once: the condition of
  // IF, IFNOT, ELSEIF, WHILE, WHILENOT and UNTIL, the value of RETURN.
  TPreparedExpression Expression;
  // The item list of PARAMETERS, read once.
  TPreparedParameters Parameters;
  // The items of the argument text, read as the handler first evaluates
  // each (see core/prepared_items.h); they grow while the line runs.
  mutable TPreparedItems Items;
  bool HasItems = false;
};
