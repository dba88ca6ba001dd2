// Compiled code's spelling of expressions (calls as "@" and a function
// byte, system variables as a type character and a code byte, word and
// multi-character operators as four-byte operator codes; literals, names
// and subscripts as text; type letters in declarations): the table the
// evaluator and the statements read it with while the runtime runs, and the
// prepared form when it reads a coded line.
#pragma once
#include <string>

#include "core/expr/syntax.h"

extern const TExpressionSyntax CodedSyntax;

// 1-based position of the character that ends the first operand of the coded
// text; its length plus 1 when the operand runs to the end.
int FindCodeOperandEnd(const std::string& text, char terminator);

// Upper-cases a reference outside its subscripts: a subscript is coded text
// whose literals, code bytes and line targets must stay as they are.
void UpcaseOutsideSubscripts(std::string& text);
