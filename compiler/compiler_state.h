// The state of one compiler run: the file names, the options read from the
// command line and the environment, the flags of the run, and the counters
// of open blocks that the coding pass keeps. Everything is cleared by
// ResetCompilerState at the start of a run.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace Compiler {

// Title of the compiler's window, boxes and console banner.
extern const char* const CompilerTitle;

extern std::string SourceFileName;    // the main source as named or chosen
extern std::string CurrentFileName;   // the main file's name stored with its lines
extern std::string CompiledFileName;  // source name up to its last "." + CodeExtension
extern std::string MapFileName;       // source name up to its last "." + "mapdatei"
extern std::string CodeExtension;     // "tmc" unless "-E" names another
extern std::string RuntimeFileName;   // runtime executable the linker copies
extern bool RuntimeFromDirective;     // RuntimeFileName was set by a source's "$R"
extern std::vector<std::string> ResourceFileList;  // ".res" files the linker adds

extern bool ConsoleMode;       // "-C": every message goes to ConsoleHandle
extern HANDLE ConsoleHandle;
extern bool BatchMode;         // no success box
extern bool MapFileWanted;     // "-M"
extern bool LinkAfterCompile;  // "-L"
extern bool LinkOnly;          // "-LINK"
extern bool Screensaver;       // "/S"
extern bool ProtectionOn;      // "$P+" (default) or "$P-"/"$P*"

// Open blocks of the coding pass.
extern int OpenIfCount, OpenSelectCount, OpenLoopCount, OpenProcCount;

// The include path is the interpreter reader's directory list, and the
// tilde-constant table and symbol list are the same shared tables: both
// programs find include files, replace constants and test symbols by the
// same rules. These names are the compiler's view of them.
std::string& IncludePath();
std::string& ConstantTable();
std::vector<std::string>& DefinedSymbols();

// Start values of a run: options off, protection on, extension "tmc", the
// constant table holding the built-in list, the block counters at 0.
void ResetCompilerState();

}  // namespace Compiler
