// The function families (CREATE, SET, GET, DB, OGL, ...): each family word is
// one built-in function whose first argument names the member. The
// dispatchers are the family words' function handlers (FnCreate, FnSet, ...);
// this header declares the member handlers they call.
#pragma once

struct TFunctionCall;

#define MEMBER_FUNCTION(family, name, handler) void handler(TFunctionCall& call);
#include "core/codes/members.def"
