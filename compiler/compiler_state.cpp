// The state of one compiler run and its start values.
#include "compiler/compiler_state.h"

#include "exec/builtin_constants.h"
#include "exec/source_reader.h"

namespace Compiler {

// Defines the globals that the compiler's steps use to pass settings and results to each other,
// and puts them back to their start values before a run. Start values stand both at the
// definitions and in ResetCompilerState, so a changed default or a new variable needs both places.
const char* const CompilerTitle = "Tolvane Compiler 0.9-32";

std::string SourceFileName;
std::string CurrentFileName;
std::string CompiledFileName;
std::string MapFileName;
std::string CodeExtension = "tmc";
std::string RuntimeFileName;
bool RuntimeFromDirective = false;
std::vector<std::string> ResourceFileList;

bool ConsoleMode = false;
HANDLE ConsoleHandle = nullptr;
bool BatchMode = false;
bool MapFileWanted = false;
bool LinkAfterCompile = false;
bool LinkOnly = false;
bool Screensaver = false;
bool ProtectionOn = true;

int OpenIfCount = 0, OpenSelectCount = 0, OpenLoopCount = 0, OpenProcCount = 0;

// These return references, so a write through them changes the shared variable itself.
std::string& IncludePath() { return IncludeDirectory; }
std::string& ConstantTable() { return TildeConstantTable; }
std::vector<std::string>& DefinedSymbols() { return SymbolList; }

void ResetCompilerState() {
  SourceFileName.clear();
  CurrentFileName.clear();
  CompiledFileName.clear();
  MapFileName.clear();
  CodeExtension = "tmc";
  RuntimeFileName.clear();
  RuntimeFromDirective = false;
  ResourceFileList.clear();
  // Clears the shared include directory too, so the environment has to be read after the reset.
  IncludePath().clear();
  ConsoleMode = false;
  ConsoleHandle = nullptr;
  BatchMode = MapFileWanted = LinkAfterCompile = LinkOnly = Screensaver = false;
  ProtectionOn = true;
  OpenIfCount = OpenSelectCount = OpenLoopCount = OpenProcCount = 0;
  // Assigning the built-in list also drops constants added by an earlier run.
  ConstantTable() = BuiltinTildeConstantList();
  DefinedSymbols().clear();
}

}  // namespace Compiler
