// System variables, DEF constants, number constants and structure members
// as compiled code names them: a type character with a code byte (a DEF
// constant by the code 254 and its line target), a name left as text, or a
// member reference of a memory-area variable or array element.
#pragma once

#include "core/values.h"

// Reads the operand in EvalResult.Text (type preset by its first character)
// and leaves its value in EvalResult in all number forms; error 100 for a
// code no handler takes and a text that is no number.
void GetCodeSystemVar();

// Reads the member named by the upper-cased reference in EvalResult.Text;
// mode 11 asks for a cell address. For a method (suffix "@") the value is its
// PROC line and the text the object part. Subscripts in the reference are
// evaluated with params (the form without params uses an empty block).
void GetCodeMemberValue(const TParStack& params, int mode);
void GetCodeMemberValue(int mode);
