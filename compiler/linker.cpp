// The linker's choice of the compiled-code file and of the runtime. The
// runtime program is not part of the system yet, so every link ends with the
// report that the runtime module is missing.
#include "compiler/linker.h"

#include <windows.h>

#include <fstream>

#include "compiler/compiler_output.h"
#include "compiler/compiler_state.h"
#include "core/text_helpers.h"
#include "gui/file_dialogs.h"

namespace Compiler {

namespace {

[[noreturn]] void LinkError(const std::string& text) {
  StopCompiler(2, "FEHLER: " + text, CompilerTitle, "FEHLER: \r\n" + text);
}

// The compiled-code file to link: after a compilation the one just written;
// with "-LINK" the first argument, or the one chosen in the open dialog.
std::string CodeFileToLink(const std::vector<std::string>& args) {
  if (!LinkOnly) return CompiledFileName;
  if (args.empty() || args[0].empty() || args[0][0] == '-' || args[0][0] == '/') {
    std::string text = "Tolmic-Code (*." + CodeExtension + ")|*." + CodeExtension +
                       "|Alle Dateien (*.*)|*.*";
    if (!RunOpenFileDialog(nullptr, text, "Tolvane-Programm laden:", 0))
      StopCompiler(2, "Hinweis: Zum Linken Aufruf mit: TOLMCOMP [<Dateiname>] -link -c [/S]",
                   CompilerTitle, "Zum Linken Aufruf mit: \r\nTOLMCOMP [<Dateiname>] -link [/S]");
    return Trim(text);
  }
  std::string name = args[0];
  if (name.find('.') == std::string::npos) name += "." + CodeExtension;
  return name;
}

}  // namespace

void LinkProgram(const std::vector<std::string>& args) {
  const std::string codeFile = CodeFileToLink(args);
  if (!std::ifstream(codeFile, std::ios::binary)) LinkError("Datei kann nicht gelesen werden.");
  if (RuntimeFileName.empty()) {
    char buffer[256] = "";
    GetPrivateProfileStringA("LINK", "Runtime", "TOLMRT32.EXE", buffer, sizeof buffer,
                             "TOLMED32.INI");
    RuntimeFileName = buffer;
  }
  StopCompiler(2, "FEHLER: Runtime-Modul nicht gefunden: " + RuntimeFileName, CompilerTitle,
               "FEHLER: \r\nRuntime-Modul nicht gefunden:\r\n" + RuntimeFileName);
}

}  // namespace Compiler
