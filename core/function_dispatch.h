// The function dispatcher: what a function name in an expression means and
// running it. Built-in names first (the function list), then the parameter
// functions $(n), %(n), &(n), !(n), the imported DLL functions, method calls,
// and one scan of the program for a PROC head or DEF line of the name; error
// 101 when nothing takes the call.
#pragma once
#include <string>

#include "core/values.h"

struct TFunctionCall;
struct TPreparedOperand;
using TFunctionHandler = void (*)(TFunctionCall&);

// Runs the function `name` (upper-cased by the evaluator) with StatementArgs
// holding its argument text; the value is left in EvalResult.
void CallFunction(const TParStack& params, const std::string& name);

// The handler of the built-in function (or parameter function) of that
// name, upper case; null for a name that is none.
TFunctionHandler FindBuiltinHandler(const std::string& name);

// Whether the name (upper case) is one of the parameter functions.
bool IsParamFunctionName(const std::string& name);

// Calls a function handler and tells whether it was a real one: a handler
// that is not written yet (a stand-in) raises nothing here and gives false,
// so the caller goes on with its fall-backs.
bool RunFunctionHandler(TFunctionHandler handler, TFunctionCall& call);

// Derives the forms a built-in handler may leave out of EvalResult from the
// one its value type names (after a built-in handler other than the
// parameter functions).
void CompleteBuiltinResult();

// The interpreter's call of a prepared call operand, made at the level of
// the expression it stands in: a user procedure that CallFunction would
// reach gets the prepared arguments; every other call runs CallFunction with
// the argument text. False when the expression was abandoned meanwhile.
bool RunSourceCall(const TPreparedOperand& call, const TParStack& params);
