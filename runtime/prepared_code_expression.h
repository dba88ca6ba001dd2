// Prepared expressions: coded argument text of the simplest and commonest
// shape (number literals and simple variables joined by operators) read
// once into a list of operands, and evaluated from that list into
// EvalResult with the shared operator stack and operations, exactly as
// EvalCodeParam evaluates the text with the terminator " " in mode 0.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/variables.h"
#include "runtime/code_operators.h"

struct TPreparedCodeOperand {
  bool IsVariable = false;
  bool Negate = false;        // written with a leading "-"
  std::string Text;           // the operand as written, without its sign
  std::string Key;            // a variable: its scrambled upper-case name
  int32_t Index = 0;          // a variable: found before each evaluation
  mutable TVarLookup Lookup;  // where it was found last
  bool IsTarget = false;      // the variable an assignment stores into
  uint8_t NumberType = 0;     // a number: VT_INT64 or VT_FLOAT as read
  int64_t Int64 = 0;
  double Float = 0;
  TCodeOperator Next;         // the operator after it; Length 0 for the last
};

struct TPreparedCodeExpression {
  std::vector<TPreparedCodeOperand> Operands;
  // An operator of the expression can raise an error (a division, MOD, a
  // power): the evaluation then takes every step of the general path.
  bool MayRaise = false;
};

// A simple variable name: name characters, optionally ended by the type
// character of a number variable. Names of other types never take the
// prepared path, so they are not prepared.
bool IsNumberVariableName(const std::string& op);

// Reads the whole coded text as a prepared expression. False when any part
// of it has another shape (brackets, calls, system variables, strings,
// subscripts, members, "$", separators, anything the general path would
// report): such text is always evaluated by EvalCodeParam.
bool PrepareCodeExpression(const std::string& text, TPreparedCodeExpression& out);

// Finds the variables of the expression. False, with nothing changed, when
// one is not declared or holds no number, or when the evaluation could not
// go ahead without an error (nesting too deep, operator stack too full):
// the caller then takes the general path, which reports what it must. The
// operands marked IsTarget take targetIndex, found by the caller.
bool ResolvePreparedCodeExpression(TPreparedCodeExpression& e, int32_t targetIndex = 0);

// Evaluates a resolved expression into EvalResult, leaving the value, the
// operator stack, OperandName and any error as EvalCodeParam would.
void EvalPreparedCodeExpression(TPreparedCodeExpression& e);
