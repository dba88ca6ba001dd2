// Filling the upcall table with the runtime's code forms.
#include "runtime/code_upcalls.h"

#include "core/upcalls.h"
#include "runtime/code_evaluator.h"
#include "runtime/code_executor.h"
#include "runtime/code_functions.h"

void InstallCodeEvaluatorUpcalls() {
  Upcalls.CodeEvalParam = EvalCodeParam;
  Upcalls.CodeSkipPastDelimiter = SkipCodePastDelimiter;
  Upcalls.CodeParseIndex = ParseCodeIndex;
  Upcalls.CodeSubProc = CallCodeSubProc;
}

void InstallCodeUpcalls() {
  InstallCodeEvaluatorUpcalls();
  // Nested activations that core starts (callbacks, the SUBCLASSPROC,
  // constructors) enter the code executor itself; the calls that start
  // them keep the interrupted statement's state.
  Upcalls.Interpret = ExecuteCodeIn;
  Upcalls.CallbackDispatch = RunCodeCallbackProc;
}
