// Entry point of the compiler program TOLMCOMP.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "compiler/compile_program.h"
#include "compiler/compiler_output.h"
#include "compiler/compiler_state.h"
#include "exec/program_end.h"
#include "gui/text_window_unit.h"

// Sets up the text window unit and the program-end upcalls, then hands the arguments after the
// program name to CompileProgram, whose result becomes the process exit code.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  InitTextWindowUnit();
  InstallProgramEndUpcalls();
  const std::vector<std::string> args(__argv + 1, __argv + __argc);
  const int exitCode = Compiler::CompileProgram(args);
  if (Compiler::ConsoleMode) Compiler::WriteProgressLine("Fertig!");
  return exitCode;
}
