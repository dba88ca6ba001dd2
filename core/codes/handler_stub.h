// The stand-in for a handler that no library defines yet. The build writes one
// small source per handler of the code lists, each using one of these macros,
// and links them as a library after all others (cmake/handler_stubs.cmake): the
// linker then takes a stand-in only for a handler still undefined, so a real
// handler always wins and writing one changes nothing here. The stand-ins do
// not include the lists, so editing a list rebuilds only the stand-ins it
// changes; a stand-in whose signature differed from handlers.h would leave the
// handler undefined at link time.
#pragma once
#include "core/codes/not_yet_built.h"

struct TInterpretState;
struct TFunctionCall;

#define STATEMENT_STUB(handler, name) \
  void handler(TInterpretState&) { NotYetBuilt(CodeSpace::Statement, name); }
#define FUNCTION_STUB(handler, name) \
  void handler(TFunctionCall&) { NotYetBuilt(CodeSpace::Function, name); }
#define SYSVAR_STUB(handler, name) \
  void handler() { NotYetBuilt(CodeSpace::SystemVar, name); }
