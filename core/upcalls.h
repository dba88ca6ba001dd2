// The calls that go up the layers. Each folder includes only the folders
// below it (core, gui, builtins, services, exec, then interpreter, compiler
// and runtime); where lower code must run something that lives higher up (the evaluator
// running a user procedure through the executor, error reporting ending the
// program and closing the main window, a DEF function calling into a DLL) it
// calls through this one table. The programs fill it at start-up in one place
// each: InstallUpcalls (exec/upcall_setup.cpp) for the interpreter and the
// runtime, after which the interpreter puts in its activation loop
// (InstallInterpreterUpcalls) and the runtime its executor of compiled code
// (InstallCodeUpcalls), and the compiler's start for the compiler. An entry
// left at its start value does what its comment says.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "core/values.h"

struct TFunctionCall;
struct TInterpretState;

// The evaluator's fallbacks while no dispatcher is installed: error 101 for
// any function; a number written with a base prefix ("$" 16, "&" 8, "%" 2)
// for a system variable, else error 100.
void DefaultCallFunction(const TParStack& params, const std::string& name);
void DefaultGetSystemVar(const TParStack& params);

struct TUpcalls {
  // --- The statement executor (exec)
  // Runs the statements from line startLine + 1 in a nested activation on
  // state, whose parameter block the caller has filled: the running
  // program's own entry (the interpreter's InterpretIn, the runtime's
  // ExecuteCodeIn). Null: nothing runs.
  bool (*Interpret)(TInterpretState& state, int32_t startLine) = nullptr;
  // Runs the procedure bound to a native callback entry point and returns
  // its result. Null: every entry point returns 0.
  int64_t (*CallbackDispatch)(int set, int argc, const int64_t* args) = nullptr;

  // --- The function and system-variable dispatch, whose tables name the
  // handlers of every layer. The evaluator reaches them only through here,
  // so that a program that evaluates without them (the compiler) does not
  // link every handler.
  // Runs the function `name` (upper-cased, trimmed) with StatementArgs
  // holding its argument text; the value is left in EvalResult.
  void (*CallFunction)(const TParStack& params, const std::string& name) = DefaultCallFunction;
  // Reads the system variable whose upper-cased operand is in
  // EvalResult.Text and leaves its value in EvalResult.
  void (*GetSystemVar)(const TParStack& params) = DefaultGetSystemVar;

  // --- DLL calls (builtins)
  // Calls a function imported by IMPORTFUNC or IMPORTDLL at `address` with
  // the arguments in StatementArgs. Null: error 101 stands.
  void (*CallImportedFunction)(const TParStack& params, int64_t address) = nullptr;
  // Runs the body "!" dll, function of a DEF function with the arguments of
  // slots 1..count (literal[k]: slot k was a string literal). Null: nothing.
  void (*RunDefDllBody)(TFunctionCall& call, const TParStack& slots, const bool* literal,
                        int count) = nullptr;

  // --- The end of the program (gui, builtins, exec)
  // The main window while it exists: the owner of the error boxes, repainted
  // after a box was confirmed. Null: boxes have no owner.
  HWND (*MainWindow)() = nullptr;
  // Releases what the program holds before the process ends: an open print
  // job, the drawing contexts and objects, the internal list and the numbered
  // files (flushing them). Null: nothing to release.
  void (*ReleaseProgram)() = nullptr;
  // Destroys the main window and ends the process with ProgramExitCode.
  // Null: the process ends with ProgramExitCode at once.
  void (*CloseMainWindowAndHalt)() = nullptr;

  // --- The dBase engine (services)
  // The memo width of the table in the current work area (GET and SET of
  // DBMEMOWIDTH). Null, or false from the reader: no open table, GET gives 0
  // and SET stores nothing.
  bool (*ReadMemoWidth)(int32_t& width) = nullptr;
  bool (*WriteMemoWidth)(int32_t width) = nullptr;

  // --- The activation loops (interpreter, runtime)
  // Runs an activation from the program's source lines (the interpreter's
  // loop), for InterpretIn. Null: nothing runs.
  bool (*RunSourceActivation)(TInterpretState& state, int32_t startLine) = nullptr;
  // The family dispatchers' SUBPROC fall-back in compiled code, filled by
  // the runtime: CallSubProc runs it in place of its own search of the
  // source lines. Null: that search.
  bool (*CodeSubProc)(const TParStack& callerParams, const std::string& name) = nullptr;
};

extern TUpcalls Upcalls;
