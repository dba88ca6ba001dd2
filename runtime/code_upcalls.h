// The runtime's entries of the upcall table: the executor of compiled code,
// its callback dispatcher and the SUBPROC fall-back of the family
// dispatchers, put in after the interpreter's entries (InstallUpcalls).
#pragma once

// Every executor activation of the shared code run by ExecuteCode, native
// callbacks run with CallbackRunning set, and the family dispatchers'
// SUBPROC fall-back in compiled code.
void InstallCodeUpcalls();
