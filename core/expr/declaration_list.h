// DECLARE, PARAMETERS and VAR read once: the item list of such a line,
// parsed on its first run and kept beside the line, from which later runs
// declare the items (PARAMETERS binds the arguments, VAR stores its value)
// without taking the text apart again. Both executors keep one per line of
// those statements.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/expr/form.h"
#include "core/values.h"
#include "core/variables.h"

struct TPreparedDeclaration {
  std::string Name;       // upper-cased, plain: the detail of its errors
  std::string Scrambled;  // the name as the variable table stores it
  char TypeChar = ' ';
  // What the statement's argument text is once the item is taken off it
  // (for VAR: the value's text).
  std::string ArgsAfter;
  // Where the newest variable of the name was found: it is declared in the
  // frame when that lies above the frame's mark.
  mutable TVarLookup Lookup;
  // The frame shapes its declaration goes from and to.
  mutable TFrameShapeStep Step;
};

struct TPreparedDeclarations {
  // The list has only simple items of a type with a value cell, no more
  // than the statement takes, and none of them raises an item error; any
  // other list runs the general way (DeclareStatement, ParametersStatement).
  bool Usable = false;
  std::vector<TPreparedDeclaration> Items;
};

// The most items a PARAMETERS list binds (argument slots 1 to 15), and no
// limit for DECLARE.
constexpr size_t ParameterItemLimit = size_t(ParamSlots) - 1;
constexpr size_t NoItemLimit = size_t(-1);

// Reads the argument text of a DECLARE or PARAMETERS statement (in the
// running executor's spelling) into p, taking lists of at most maxItems
// items; raises nothing.
void PrepareDeclarations(TPreparedDeclarations& p, const std::string& args, size_t maxItems);

// Runs the statement from its prepared list as DeclareStatement (params
// null) or ParametersStatement (params given) runs it on the text: each item
// in turn becomes a new local variable, bound to its argument slot when
// params is given, stopping at the first that is declared twice in the
// frame (error 147) or finds no memory; LastItemFlag, StatementArgs and
// StatementHandled end as the general run leaves them.
void RunPreparedDeclarations(const TPreparedDeclarations& p, const TParStack* params);

struct TExpressionSyntax;

// Reads the argument text of a VAR statement in the spelling given: its one
// simple item of a type with a value cell (no memory area, no member of
// one) into p, the value after the "=" into value; p.Usable stays false for
// any other VAR, which runs the general way (VarStatement). Raises nothing.
void PrepareVar(TPreparedDeclarations& p, TPreparedExpression& value, const std::string& args,
                const TExpressionSyntax& syntax);

// Runs VAR from its prepared item and value as VarStatement runs it on the
// text: 147 for a name the frame holds, else the value evaluated (through
// value while it can) and stored in the new variable.
void RunPreparedVar(const TPreparedDeclarations& p, const TPreparedExpression& value,
                    const TParStack& params);
