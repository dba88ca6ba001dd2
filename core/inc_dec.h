// INC and DEC (also ADD and SUB) read once: the variable's name and the
// amount's text of such a line, kept beside the line, from which later runs
// change the variable without taking the text apart again. The general
// handlers (StmtInc, StmtDec) run the same steps on the text.
#pragma once
#include <cstdint>
#include <string>

#include "core/expr/form.h"
#include "core/values.h"
#include "core/variables.h"

struct TExpressionSyntax;

struct TPreparedChange {
  bool Usable = false;
  int8_t Sign = 1;        // 1 for INC, -1 for DEC
  bool HasAmount = false;
  std::string Name;       // upper-cased, plain: the detail of its error
  std::string Scrambled;  // the name as the variable table stores it
  std::string AmountText; // the amount's text, for EvalParam's reading
  // Where the newest variable of the name is found.
  mutable TVarLookup Lookup;
};

// Reads the argument text of INC (sign 1) or DEC (sign -1) in the spelling
// given into c, the amount's expression into amount; c.Usable stays false
// when an amount is written that amount cannot hold. Raises nothing.
void PrepareChange(TPreparedChange& c, TPreparedExpression& amount, const std::string& args,
                   int sign, const TExpressionSyntax& syntax);

// Runs the statement from its prepared form as the handler runs it on the
// text: the amount evaluated (through amount while it can), then the newest
// variable of the name changed, and what the handler does for a name of
// another type or none; a statement nothing took has its texts in
// StatementKeyword and StatementArgs as the handler leaves them for the
// executor's fall-backs.
void RunPreparedChange(const TPreparedChange& c, const TPreparedExpression& amount,
                       const TParStack& params);
