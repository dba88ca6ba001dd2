// Function calls in compiled code: the function byte after "@" picks the
// built-in handler by one table lookup; the parameter functions, functions
// imported by name, method calls, DEF functions and user procedures (by
// their line target) are handled here. User procedures, methods and
// SUBPROCs run in a nested executor activation.
#pragma once
#include <cstdint>
#include <string>

#include "core/values.h"

struct TPreparedOperand;

// Runs the function of `code` with StatementArgs holding its coded argument
// text (for the codes with a target, the 4 target bytes first); the value is
// left in EvalResult.
// A built-in function of a prepared call reads its arguments from the call's
// prepared form (see core/function_args.h); byPlace: by their place, with
// no text in StatementArgs (see core/arguments_by_place.h).
void CallCodeFunction(uint8_t code, const TParStack& params,
                      const TPreparedOperand* prepared = nullptr, bool byPlace = false);

// Whether the code is that of a built-in function (no parameter function).
bool IsBuiltinFunctionCode(uint8_t code);

// Runs the procedure whose head is at headLine as a function, with the
// arguments left in StatementArgs or given by a prepared call; WithPrefix and
// the current object are the text of EvalResult while it runs. Its RETURN
// value is left in EvalResult.
void CallCodeUserFunction(const TParStack& callerParams, int32_t headLine,
                          const TPreparedOperand* prepared = nullptr);

// The runtime's call of a prepared call operand, made at the level of the
// expression it stands in: a user procedure called by its line target gets
// the prepared arguments; every other call runs CallCodeFunction with the
// coded argument text. Always true: compiled code abandons no enclosing
// expression.
bool RunCodedCall(const TPreparedOperand& call, const TParStack& params);

// Runs the program's SUBPROC of that name (upper case: family, ".", member)
// with the arguments left in StatementArgs; false when there is none.
bool CallCodeSubProc(const TParStack& callerParams, const std::string& name);
