// The linker: a copy of the runtime's executable with the user's .res files
// and the compiled-code file added as resources. A failed link never leaves
// a partly made program behind: every failure after the output file was
// created deletes it before the failure is reported.
#include "compiler/linker.h"

#include <windows.h>

#include "builtins/res_files.h"
#include "core/settings.h"
#include "compiler/block_copy.h"
#include "compiler/compiler_output.h"
#include "compiler/compiler_state.h"
#include "compiler/file_resource.h"
#include "compiler/runtime_check.h"
#include "core/error_reporting.h"
#include "core/text_helpers.h"
#include "gui/file_dialogs.h"

namespace Compiler {

namespace {

// The output file while a link may still fail; empty before it is created
// and after the link succeeded.
std::string PartialOutput;

void DeletePartialOutput() {
  if (PartialOutput.empty()) return;
  DeleteFileA(PartialOutput.c_str());
  PartialOutput.clear();
}

// A link error: console "FEHLER: " and the text on one line, or the box
// with a line break after "FEHLER: ". boxText, when given, is the box's
// form of the text.
[[noreturn]] void LinkError(const std::string& text, const std::string& boxText = {}) {
  DeletePartialOutput();
  StopCompiler(2, "FEHLER: " + text, CompilerTitle,
               "FEHLER: \r\n" + (boxText.empty() ? text : boxText));
}

// A failure of a resource step: the error it names goes through the shared
// error reporting (which ends the compiler unless the error level is
// lowered), then the linker's own text.
[[noreturn]] void ResourceStepFailed(const TResImportFailure& failure, const std::string& text) {
  DeletePartialOutput();
  if (failure.Number != 0) RaiseError(failure.Number, failure.Detail);
  LinkError(text);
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

// The output: the code file's name up to and including its last "." with
// "scr" or "exe" (a name without a "." gets one).
std::string OutputFileName(const std::string& codeFile) {
  const size_t dot = codeFile.rfind('.');
  const std::string stem = dot == std::string::npos ? codeFile + "." : codeFile.substr(0, dot + 1);
  return stem + (Screensaver ? "scr" : "exe");
}

std::string FullPath(const std::string& name) {
  char full[MAX_PATH * 4];
  const DWORD n = GetFullPathNameA(name.c_str(), sizeof full, full, nullptr);
  return n == 0 || n >= sizeof full ? name : std::string(full, n);
}

// The code file opens for reading and writing, as the linker's file opens do
// by default; it is closed again at once.
bool CodeFileOpens(const std::string& name) {
  HANDLE file = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

std::string RuntimeFromSettings() {
  char buffer[256] = "";
  GetPrivateProfileStringA("LINK", "Runtime", "TOLMRT32.EXE", buffer, sizeof buffer,
                           "TOLMED32.INI");
  return buffer;
}

// Opens the runtime read-only; a runtime that a source's "$R" named must be
// the runtime's executable.
HANDLE OpenRuntime() {
  HANDLE runtime = CreateFileA(RuntimeFileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (runtime == INVALID_HANDLE_VALUE)
    LinkError("Runtime-Modul nicht gefunden: " + RuntimeFileName,
              "Runtime-Modul nicht gefunden:\r\n" + RuntimeFileName);
  if (RuntimeFromDirective && !IsRuntimeExecutable(RuntimeFileName)) {
    CloseHandle(runtime);
    LinkError("Kein Runtime-Modul: " + RuntimeFileName,
              "Kein Runtime-Modul:\r\n" + RuntimeFileName);
  }
  return runtime;
}

// Creates the output file. It must not be the code file itself, which
// creating it would empty; the open runtime cannot be emptied either, as it
// is shared for reading only. A failure closes the runtime.
HANDLE CreateOutput(const std::string& output, const std::string& codeFile, HANDLE runtime) {
  HANDLE file = INVALID_HANDLE_VALUE;
  if (lstrcmpiA(FullPath(output).c_str(), FullPath(codeFile).c_str()) != 0)
    file = CreateFileA(output.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    CloseHandle(runtime);
    LinkError("Programm kann nicht erzeugt werden.");
  }
  PartialOutput = output;
  return file;
}

void CopyRuntime(HANDLE runtime, HANDLE output) {
  const TCopyResult result = CopyFileBlocks(runtime, output);
  CloseHandle(runtime);
  // A failed close may lose the last written bytes.
  const bool closed = CloseHandle(output) != FALSE;
  if (result == TCopyResult::ReadFailed) LinkError("Fehler beim Lesen des Runtime-Moduls.");
  if (result == TCopyResult::WriteFailed || !closed)
    LinkError("Fehler beim Schreiben der EXE/SCR-Datei.");
}

bool FileExists(const std::string& name) {
  const DWORD attributes = GetFileAttributesA(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void AddResourceFiles(const std::string& output) {
  if (ResourceFileList.empty()) return;
  WriteWindowAt(2, 6, "Ressourcen werden hinzugefügt.");
  for (const std::string& res : ResourceFileList) {
    Sleep(100);
    if (!FileExists(res)) {
      // The console goes on to the import, whose own error then stops it.
      if (ConsoleMode) ConsoleOutput("FEHLER: Res-Datei nicht gefunden.\r\n");
      else LinkError("Res-Datei nicht gefunden.");
    }
    TResImportFailure failure;
    if (!ImportResFile(output, res, failure))
      ResourceStepFailed(failure, "Ressorce kann nicht hinzugefügt werden.");
  }
  Sleep(100);
}

}  // namespace

void LinkProgram(const std::vector<std::string>& args) {
  PartialOutput.clear();
  const std::string codeFile = CodeFileToLink(args);
  if (!CodeFileOpens(codeFile)) LinkError("Datei kann nicht gelesen werden.");
  if (RuntimeFileName.empty()) RuntimeFileName = RuntimeFromSettings();
  HANDLE runtime = OpenRuntime();
  const std::string output = OutputFileName(codeFile);
  HANDLE outputFile = CreateOutput(output, codeFile, runtime);

  WriteWindowAt(2, 2, "Erzeugung des Programmes: ");
  WriteWindowAt(2, 3, output);
  if (ConsoleMode) WriteProgressLine("Erzeugung des Programmes: " + output);
  // Which runtime the program is made from.
  const std::string runtimeUsed = "Runtime: " + FullPath(RuntimeFileName);
  WriteWindowAt(2, 4, runtimeUsed);
  if (ConsoleMode) WriteProgressLine(runtimeUsed);
  LARGE_INTEGER size{};
  GetFileSizeEx(runtime, &size);
  WriteWindowAt(2, 5, NumberText(size.QuadPart, 0) + " Bytes RUNTIME werden kopiert.");

  CopyRuntime(runtime, outputFile);
  AddResourceFiles(output);

  TResImportFailure failure;
  if (!PutFileAsResource(output, codeFile, "TMRC", "PROGRAMM", failure))
    ResourceStepFailed(failure, "Compilat kann nicht hinzugefügt werden.");
  PartialOutput.clear();
  Settings.FileMode = 2;
  if (!ConsoleMode && !BatchMode)
    ShowCompilerBox(std::string(Screensaver ? "Der Bildschirmschoner" : "Das Programm") +
                        " wurde erfolgreich erzeugt:\r\n" + output,
                    MB_ICONWARNING);
}

}  // namespace Compiler
