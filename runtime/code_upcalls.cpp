// Filling the upcall table with the runtime's entries.
#include "runtime/code_upcalls.h"

#include "core/upcalls.h"
#include "runtime/code_executor.h"
#include "runtime/code_functions.h"

void InstallCodeUpcalls() {
  Upcalls.CodeSubProc = CallCodeSubProc;
  // Nested activations that core starts (callbacks, the SUBCLASSPROC,
  // constructors) enter the code executor itself; the calls that start
  // them keep the interrupted statement's state.
  Upcalls.Interpret = ExecuteCodeIn;
  Upcalls.CallbackDispatch = RunCodeCallbackProc;
}
