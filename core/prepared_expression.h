// Prepared expressions: an expression made only of simple numeric variables,
// number literals and operators on numbers, read from its text once and
// evaluated from that reading on every run, with the evaluator's own steps
// (variable reading, number forms, operator precedence and arithmetic) but
// without re-reading the text or writing the text forms of intermediate
// values. LET of a simple numeric variable has a prepared form built on it.
// Anything else, and any run where a name is not a declared numeric simple
// variable, takes the text path, so behaviour stays that of the text path.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/operators.h"
#include "core/values.h"
#include "core/variables.h"

// Whether the executors build and run prepared forms at all. A test switch:
// TOLMIC_PREPARED=0 in the environment at start-up sends every line of both
// executors down the text path, so that tests/run_programs.py --differential
// can compare the two paths. Read once.
bool PreparedFormsEnabled();

// One operand: a simple variable, looked up by its scrambled upper-case name
// on every run, or a number with its forms worked out.
struct TPreparedOperand {
  bool IsVariable = false;
  std::string Key;      // the variable's name, upper-cased and scrambled
  mutable TVarLookup Lookup;  // where it was found last
  std::string Written;  // the operand as written, trimmed
  uint8_t ValueType = VT_NONE;  // a number: its forms
  int32_t IntValue = 0;
  int64_t Int64Value = 0;
  float SingleValue = 0;
  double FloatValue = 0;
};

// Operand 0, then operator i before operand i + 1.
struct TPreparedExpression {
  bool Usable = false;
  std::vector<TPreparedOperand> Operands;
  std::vector<const TOperator*> Operators;
};

// LET name = expression, for a simple variable name.
struct TPreparedLet {
  bool Usable = false;
  std::string Key;      // the target, upper-cased and scrambled
  mutable TVarLookup Lookup;  // where it was found last
  TPreparedExpression Value;
};

// The most operands a prepared expression has.
constexpr size_t MaxPreparedOperands = 16;

// Whether op reads as a number operand, its forms into v. EvalResult, which
// the reading writes, is left as it was.
bool ReadNumberForms(const std::string& op, TRPar& v);

// Reads text (the rest of a statement after any target) as a prepared
// expression; Usable stays false when it holds anything else.
void PrepareExpression(TPreparedExpression& e, const std::string& text);

// Reads the arguments of a LET statement ("target = value").
void PrepareLet(TPreparedLet& let, const std::string& args);

// Evaluates the expression into EvalResult, as EvalParam with the rest of
// the statement as its text would leave it. False, having done nothing, when
// a variable is not a declared numeric simple variable now or the
// evaluation could not nest: the caller then takes the text path.
bool EvalPreparedExpression(const TPreparedExpression& e);

// Runs the prepared LET; false, having done nothing, when the text path
// must run it (see EvalPreparedExpression; also a target that is not a
// declared numeric simple variable now).
bool RunPreparedLet(const TPreparedLet& let);

// The evaluator's checks on entering an evaluation without running one: the
// nesting it may reach, and the state an entered evaluation leaves behind.
// False when an evaluation now would fail on its nesting.
bool EnterPreparedEvaluation();

// Combines the waiting left operand l with r as ApplyOperator does, leaving
// the result in r; withText false leaves r's texts out of date (only for
// operands that are no texts, when a later step writes them).
void CombineOperands(const TOperatorEntry& l, TRPar& r, bool withText);

// EvalResult waits on the operator stack with op at the given precedence,
// as the evaluators push a value that is no text: its number forms only.
// The caller has made sure of the room.
inline void PushNumberResult(const TOperator* op, uint8_t precedence) {
  TOperatorEntry& e = OperatorStack[++OperatorTop];
  e.FloatValue = EvalResult.FloatValue;
  e.Int64Value = EvalResult.Int64Value;
  e.ValueType = EvalResult.ValueType;
  e.Lend = nullptr;
  e.Operator = op;
  e.Precedence = precedence;
}

// The number forms of a numeric value from the one its ValueType names, as
// NormalizeResultInPlace derives them, without the texts.
void DeriveNumberForms(TRPar& v);
