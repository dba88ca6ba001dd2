// The evaluator of compiled code: expressions in coded argument text (calls
// as "@" and a function byte, system variables as a type character and a code
// byte, word and multi-character operators as four-byte operator codes;
// literals, names and subscripts as text) evaluated into EvalResult on the
// shared operator stack. The evaluator services that the shared handlers
// call are routed to these code forms through the upcall table
// (runtime/code_upcalls.h).
#pragma once
#include <cstdint>
#include <string>

#include "core/evaluator.h"
#include "core/values.h"

// One level of evaluation nesting for as long as it lives.
struct TCodeEvalNesting {
  TCodeEvalNesting() { ++EvalNesting; }
  ~TCodeEvalNesting() { --EvalNesting; }
  TCodeEvalNesting(const TCodeEvalNesting&) = delete;
  TCodeEvalNesting& operator=(const TCodeEvalNesting&) = delete;
};

// Takes the next expression off the front of StatementArgs, evaluates it into
// EvalResult (every representation filled) and takes the terminator after it
// off too. Terminators: "," and ")" end the expression at that character,
// " " takes the rest, "p" one list item, "o" a single operand. Modes as for
// EvalParam. Returns true when the last operand it read was a quoted string
// literal.
bool EvalCodeParam(const TParStack& params, char terminator, int mode);

// 1-based position of the character that ends the first operand of the coded
// text; its length plus 1 when the operand runs to the end.
int FindCodeOperandEnd(const std::string& text, char terminator);

// Drops StatementArgs up to and including the first top-level separator, or
// all of it when there is none; error 212 when it is empty.
void SkipCodePastDelimiter(char separator);

// Evaluates the subscript of the reference `name` (coded text that must hold
// "[") into info and cuts name back to the part before the first "[".
void ParseCodeIndex(const TParStack& params, std::string& name, TArrInfo& info);

// Upper-cases a reference outside its subscripts: a subscript is coded text
// whose literals, code bytes and line targets must stay as they are.
void UpcaseOutsideSubscripts(std::string& text);
