// The compiler's run from the command line to the written files.
#include "compiler/compile_program.h"

#include <windows.h>

#include <fstream>
#include <sstream>

#include "core/settings.h"
#include "compiler/command_line.h"
#include "compiler/compiler_output.h"
#include "compiler/compiler_state.h"
#include "compiler/linker.h"
#include "compiler/source_reading.h"
#include "compiler/statement_coding.h"
#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/text_helpers.h"
#include "exec/program_end.h"
#include "gui/file_dialogs.h"
#include "gui/main_window.h"

namespace Compiler {

namespace {

// Drives a compiler run: settings are collected first, then the source is read into memory, passed
// through the section and coding passes, and written out before any linking. The steps communicate
// mostly through the global run state, so their order matters. Failures leave through StopCompiler
// or the compile errors, which do not return, so later steps can rely on earlier ones having
// succeeded. CompileSourceText runs the same passes without touching files.
void ShowBanner() {
  if (ConsoleMode) {
    // A writable array, because CharToOemA converts the umlaut to the console's code page in
    // place.
    char line[] = "Übersetzt Tolmic-Programme in Tolmic-Code.";
    CharToOemA(line, line);
    WriteProgressLine("");
    WriteProgressLine(CompilerTitle);
    WriteProgressLine("");
    WriteProgressLine(line);
    WriteProgressLine("");
    return;
  }
  // Set before the first WriteWindowAt, whose EnsureMainWindow call comes later in the run.
  TextColumns = 60;
  TextRows = 18;
  MainWindowRect = RECT{180, 120, 500, 180};
  lstrcpynA(MainWindowTitle, CompilerTitle, sizeof MainWindowTitle);
}

// The source named on the command line, or the one chosen in the open dialog.
void ChooseSource() {
  if (!SourceFileName.empty()) return;
  // The variable passes the filter to the dialog and is read back afterwards as the chosen file
  // name.
  std::string text = "Tolmic-Source (*.tms, *.tmsx, *.tolmic)|*.TMS;*.TMSX;*.TOLMIC|All (*.*)|*.*";
  if (!RunOpenFileDialog(nullptr, text, "Tolvane-" + GetMessageText(Err::LoadFileTitle), 0)) {
    const std::string usage = GetMessageText(Err::UsageCompiler);
    StopCompiler(2, usage, CompilerTitle, usage);
  }
  SourceFileName = Trim(text);
}

// Binary mode hands the bytes to the reader unchanged, line ends included.
std::string ReadSource() {
  std::ifstream in(SourceFileName, std::ios::binary);
  if (!in) {
    const std::string text = GetMessageText(Err::FileNotReadable) + SourceFileName;
    StopCompiler(2, text, CompilerTitle, text);
  }
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void Announce(const std::string& fileName, int message, const std::string& consoleTail) {
  // The three window writes do nothing in console mode, so only the progress line needs a test.
  WriteWindowAt(2, 2, GetMessageText(Err::ProgramCaption));
  WriteWindowAt(2, 3, fileName);
  WriteWindowAt(2, 5, GetMessageText(message));
  if (ConsoleMode) WriteProgressLine(fileName + consoleTail);
}

bool WriteWholeFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing before the test flushes the buffer, so a disk error at that late point also counts as
  // failure.
  out.close();
  return static_cast<bool>(out);
}

// The files of a compilation are written only when it has succeeded, each
// first under a temporary name and then renamed, so a failed or interrupted
// compilation never leaves a partial compiled-code or map file.
void WriteOutputFiles(const std::string& code, const std::string* map) {
  // Holds references only; the global file names and the caller's strings outlive the list.
  struct TOutput {
    const std::string& Name;
    const std::string& Bytes;
  };
  std::vector<TOutput> outputs{{CompiledFileName, code}};
  if (map) outputs.push_back({MapFileName, *map});
  // Every temporary file is complete before the first rename, so a failed write leaves the
  // previous output files in place.
  for (const TOutput& output : outputs) {
    if (!WriteWholeFile(output.Name + "~", output.Bytes)) {
      // Covers names not written yet as well; deleting a missing file just fails and the result is
      // ignored.
      for (const TOutput& written : outputs) DeleteFileA((written.Name + "~").c_str());
      const std::string text = GetMessageText(Err::FileNotCreatable) + output.Name;
      StopCompiler(2, text, CompilerTitle, text);
    }
  }
  for (const TOutput& output : outputs) {
    if (!MoveFileExA((output.Name + "~").c_str(), output.Name.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      for (const TOutput& written : outputs) DeleteFileA((written.Name + "~").c_str());
      const std::string text = GetMessageText(Err::FileNotCreatable) + output.Name;
      StopCompiler(2, text, CompilerTitle, text);
    }
  }
}

// The source must be chosen before the output names are derived from it. The header is made after
// reading because ProtectionOn depends on the source's "$P" directives.
void Compile() {
  ChooseSource();
  const std::string source = ReadSource();
  DeriveOutputNames();
  Announce(SourceFileName, Err::BeingRead, " wird eingelesen ...");
  if (!ConsoleMode) Sleep(100);
  DefinePredefinedSymbols();
  ReadProgramSource(source);
  Announce(CompiledFileName, Err::CompilingLine, " wird kompiliert ...");
  const std::string header = MakeCodeHeader(ProtectionOn);
  Settings.ErrorLevel = 0;
  DecideSections();
  std::string map;
  // Without "-M" a null pointer goes to both calls, and WriteOutputFiles then leaves out the map
  // file.
  const std::string code = CodeProgram(header, MapFileWanted ? &map : nullptr);
  WriteOutputFiles(code, MapFileWanted ? &map : nullptr);
  if (!ConsoleMode && !BatchMode && !LinkAfterCompile)
    ShowCompilerBox("Das Programm wurde erfolgreich compiliert:\r\n" + CompiledFileName,
                    MB_ICONWARNING);
}

}  // namespace

// Neither resets the run state nor sets the error level, so the caller prepares both. Passing a
// fixed random source makes the header bytes repeatable.
std::string CompileSourceText(const std::string& text, std::string* mapText, RandomSource random) {
  DefinePredefinedSymbols();
  ReadProgramSource(text);
  const std::string header = MakeCodeHeader(ProtectionOn, random);
  DecideSections();
  return CodeProgram(header, mapText);
}

int CompileProgram(const std::vector<std::string>& args) {
  ResetCompilerState();
  Settings.ErrorLevel = 0;
  // Comes before the command line so that "-R" and "-P" override TMR_RUNTIME and TMR_PATH.
  ReadEnvironment();
  const int handshake = ReadCommandLine(args);
  // Handshake codes start at 1, so 0 can mean that none was asked for. "--SK 5" gives 1 + (5 * 31
  // + 17) % 255 = 173 and ends before any banner.
  if (handshake != 0) FinishCompiler(handshake);
  ShowBanner();
  if (!LinkOnly) Compile();
  if (LinkAfterCompile || LinkOnly) LinkProgram(args);
  // Window mode ends here; only console mode goes on to release its tables and return to the
  // caller.
  if (!ConsoleMode) FinishCompiler(0);
  FreeListAndFileSlots();
  DefinedSymbols().clear();
  return 0;
}

}  // namespace Compiler
