// The report of a handler that is not written yet.
#include "core/codes/not_yet_built.h"

#include "core/error_reporting.h"
#include "core/message_table.h"

// While true, an unbuilt function only sets UnbuiltFunctionCalled; statements and system variables
// still raise their errors.
bool DeferUnbuiltFunctions = false;
bool UnbuiltFunctionCalled = false;

void NotYetBuilt(CodeSpace space, const char* name) {
  if (space == CodeSpace::Function && DeferUnbuiltFunctions) {
    // The flag stays set until other code clears it, so clear it before the call being tested.
    UnbuiltFunctionCalled = true;
    return;
  }
  switch (space) {
    case CodeSpace::Statement: RaiseError(Err::UnknownStatement, name); break;
    case CodeSpace::Function: RaiseError(Err::UnknownFunction, name); break;
    case CodeSpace::SystemVar: RaiseError(Err::UnknownSystemVar, name); break;
  }
}
