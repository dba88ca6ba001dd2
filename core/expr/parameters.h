// PARAMETERS read once: the item list of a PARAMETERS line, parsed on its
// first run and kept beside the line, from which later runs bind the
// arguments without taking the text apart again. Both executors keep one
// per line of that statement.
#pragma once
#include <string>
#include <vector>

#include "core/values.h"
#include "core/variables.h"

struct TPreparedParameter {
  std::string Name;       // upper-cased, plain: the detail of its errors
  std::string Scrambled;  // the name as the variable table stores it
  char TypeChar = ' ';
  // What the statement's argument text is once the item is taken off it.
  std::string ArgsAfter;
  // Where the newest variable of the name was found: it is declared in the
  // frame when that lies above the frame's mark.
  mutable TVarLookup Lookup;
  // The frame shapes its declaration goes from and to.
  mutable TFrameShapeStep Step;
};

struct TPreparedParameters {
  // The list has only simple items of a type with a value cell, 15 at most,
  // and none of them raises an item error; any other list runs the general
  // way (ParametersStatement).
  bool Usable = false;
  std::vector<TPreparedParameter> Items;
};

// Reads the argument text of a PARAMETERS statement (in the running
// executor's spelling) into p; raises nothing.
void PrepareParameters(TPreparedParameters& p, const std::string& args);

// Runs the statement from its prepared list as ParametersStatement runs it
// on the text: each item in turn becomes a new local variable bound to its
// argument slot, stopping at the first that is declared twice in the frame
// (error 147) or finds no memory; LastItemFlag, StatementArgs and
// StatementHandled end as the general run leaves them.
void RunPreparedParameters(const TPreparedParameters& p, const TParStack& params);
