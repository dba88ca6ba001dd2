// Declarations of every statement, function and system-variable handler that
// the three code lists name, and the activations they receive. A handler is
// written as an ordinary function of its name anywhere in the libraries; until
// it is, the build supplies a stand-in (handler_stub.h).
#pragma once

// The running executor activation (its parameter block and state): every
// statement handler works on it.
struct TInterpretState;
// The function dispatcher's activation (its copy of the caller's parameter
// block and the flag that a handler took the call): every function handler
// works on it.
struct TFunctionCall;

#define STATEMENT(id, name, code, handler) void handler(TInterpretState& state);
#include "core/codes/statements.def"

#define FUNCTION(name, code, handler) void handler(TFunctionCall& call);
#include "core/codes/functions.def"

// A system-variable handler leaves the value in EvalResult.
#define SYSVAR(name, code, handler) void handler();
#include "core/codes/sysvars.def"
