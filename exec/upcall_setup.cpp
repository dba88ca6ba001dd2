// The interpreter's entries of the upcall table.
#include "exec/upcall_setup.h"

#include "builtins/def_dll_body.h"
#include "builtins/dll_function_calls.h"
#include "core/callback_dispatch.h"
#include "core/function_dispatch.h"
#include "core/system_vars.h"
#include "core/upcalls.h"
#include "exec/interpret.h"
#include "exec/program_end.h"
#include "services/dbase/work_areas.h"

// Lets lower layers call up into the executor, dispatchers, DLL calls and memo width access by
// storing those functions in the shared Upcalls table. The entries must be in place before lower
// code calls through them.
void InstallUpcalls() {
  Upcalls.Interpret = InterpretIn;
  Upcalls.CallbackDispatch = RunCallbackProc;
  Upcalls.CallFunction = CallFunction;
  Upcalls.GetSystemVar = GetSystemVar;
  Upcalls.CallImportedFunction = CallImportedFunction;
  Upcalls.RunDefDllBody = RunDefDllBody;
  Upcalls.ReadMemoWidth = ReadCurrentMemoWidth;
  Upcalls.WriteMemoWidth = WriteCurrentMemoWidth;
  InstallProgramEndUpcalls();
}
