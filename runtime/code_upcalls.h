// The runtime's entries of the upcall table: the code forms of the evaluator
// services, the executor of compiled code and its callback dispatcher, put in
// after the interpreter's entries (InstallUpcalls).
#pragma once

// Routes EvalParam, SkipPastDelimiter, ParseIndex and the family dispatchers'
// SUBPROC fall-back to the code forms while CompiledCodeMode is set.
void InstallCodeEvaluatorUpcalls();

// All of the runtime's entries: the evaluator's code forms, every executor
// activation of the shared code run by ExecuteCode, and native callbacks run
// with CallbackRunning set.
void InstallCodeUpcalls();
