// Filling the upcall table (core/upcalls.h) at start-up: the one place where
// the interpreter and the runtime join the layers above to the calls that
// lower code makes.
#pragma once

// Every entry the interpreter has: the executor, the function and
// system-variable dispatch, the DLL calls and the end of the program. The
// runtime puts its executor of compiled code in afterwards.
void InstallUpcalls();
