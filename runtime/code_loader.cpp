// The runtime's loader: the choice of the program file, the signature search
// inside the runtime's own executable, the header and line checks, the start
// procedure and its arguments, the run and the end.
#include "runtime/code_loader.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "builtins/file_slots.h"
#include "core/codes/code_names.h"
#include "core/compiled_code_file.h"
#include "core/declarations.h"
#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/imported_functions.h"
#include "core/message_table.h"
#include "core/old_statements.h"
#include "core/process_state.h"
#include "core/program_lines.h"
#include "core/scrambler.h"
#include "core/whole_file.h"
#include "core/text_helpers.h"
#include "exec/program_queues.h"
#include "exec/source_reader.h"
#include "exec/program_setup.h"
#include "gui/file_dialogs.h"
#include "runtime/code_executor.h"
#include "runtime/code_program.h"
#include "runtime/coded_syntax.h"
#include "runtime/line_targets.h"

namespace {

// A linked program's code lies behind the runtime's own code and data; the
// search starts here.
constexpr int32_t EmbeddedCodeSearchStart = 110000;
constexpr size_t SignatureBlockSize = 32768;
constexpr char LoaderCaption[] = "T O L M A R";

// Whether two names denote the same file path (compared as full paths,
// letter case ignored).
bool SameFile(const std::string& a, const std::string& b) {
  char fullA[MAX_PATH], fullB[MAX_PATH];
  const DWORD n = GetFullPathNameA(a.c_str(), MAX_PATH, fullA, nullptr);
  const DWORD m = GetFullPathNameA(b.c_str(), MAX_PATH, fullB, nullptr);
  return n > 0 && n < MAX_PATH && m > 0 && m < MAX_PATH && lstrcmpiA(fullA, fullB) == 0;
}

std::string OwnExecutableName() {
  std::string name(MAX_PATH, '\0');
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (n < name.size()) return name.substr(0, n);
    name.resize(name.size() * 2);
  }
}


// The loader's checks of one line as read: a leading 0x15 is dropped, the
// ERRORPROC and SUBCLASSPROC heads are recorded (a second one is an error).
void TakeLine(std::string& stored, int32_t index) {
  std::string plain = FetchCodeLine(stored, CodeScrambled);
  if (!plain.empty() && plain[0] == 0x15) {
    plain.erase(0, 1);
    stored = plain;
    if (CodeScrambled) ScrambleText(stored, LineScrambleKey);
  }
  if (plain.empty()) return;
  const uint8_t code = static_cast<uint8_t>(plain[0]);
  if (code == STMT_ERRORPROC) {
    if (ErrorProcLine != 0) RaiseError(Err::ErrorProcTwice, "");
    ErrorProcLine = index;
  } else if (code == STMT_SUBCLASSPROC) {
    if (SubclassProcLine != 0) RaiseError(Err::SubclassProcTwice, "");
    SubclassProcLine = index;
  }
}

}  // namespace

bool IsCodeFile(const std::string& name) {
  if (name.empty()) return false;
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  char head[11] = {};
  in.read(head, sizeof head);
  if (in.gcount() != static_cast<std::streamsize>(sizeof head)) return false;
  static const std::string wanted = " KVB-TOLMIC";
  return std::string_view(head, sizeof head) == wanted &&
         std::memchr(head, 0, sizeof head) == nullptr;
}

int32_t FindCodeSignature(const std::string& name, const std::string& signature,
                          int32_t startOffset) {
  if (name.empty() || signature.empty()) return -1;
  std::ifstream in(name, std::ios::binary);
  if (!in) return -1;
  in.seekg(0, std::ios::end);
  const int64_t size = static_cast<int64_t>(in.tellg());
  int64_t remaining = size - startOffset;
  if (startOffset < 0 || remaining <= 0) return -1;
  in.seekg(startOffset);
  std::vector<char> block(SignatureBlockSize + 1);
  while (remaining > 0) {
    const size_t want = static_cast<size_t>(std::min<int64_t>(remaining, SignatureBlockSize));
    in.read(block.data(), static_cast<std::streamsize>(want));
    const size_t got = static_cast<size_t>(in.gcount());
    // A short read before the end of the file ends the search.
    if (got == 0) return -1;
    block[got] = '\0';
    // The block as runs up to each zero byte: a match never spans one.
    for (size_t run = 0; run < got;) {
      const size_t length = std::strlen(block.data() + run);
      const size_t at = std::string_view(block.data() + run, length).find(signature);
      if (at != std::string_view::npos)
        return static_cast<int32_t>(size - remaining + static_cast<int64_t>(run + at));
      run += length + 1;
    }
    remaining -= static_cast<int64_t>(got);
    if (got < want) return -1;
    if (remaining > 0) {
      // Step back so an occurrence across the block border is found whole.
      const int64_t back = static_cast<int64_t>(signature.size());
      in.seekg(-back, std::ios::cur);
      remaining += back;
    }
  }
  return -1;
}

void ReadCodeProgram(const std::string& bytes, size_t offset) {
  TCompiledCode code;
  const TCodeReadResult result = ReadCompiledCode(bytes, offset, code);
  const std::string readHeader =
      offset < bytes.size() ? bytes.substr(offset, CodeHeaderSize) : std::string();
  const std::string headerCaption = readHeader.size() > 1 ? readHeader.substr(1, 10) : "";
  if (result == TCodeReadResult::NotCompiledCode)
    StopLoader(GetMessageText(Err::NotACodeFile), headerCaption, 1);
  if (result == TCodeReadResult::WrongVersion)
    StopLoader(GetMessageText(Err::WrongRuntimeVersion), headerCaption, 1);

  CodeScrambled = code.Scrambled;
  ErrorProcLine = 0;
  SubclassProcLine = 0;
  ProgramLines.assign(1, std::string());
  LineDebugInfo.assign(1, Tdebuginfo{});
  for (std::string& line : code.Lines) {
    CurrentLine = int32_t(ProgramLines.size());
    TakeLine(line, CurrentLine);
    ProgramLines.push_back(std::move(line));
    LineDebugInfo.push_back(Tdebuginfo{});
  }
  LineCount = int32_t(ProgramLines.size()) - 1;
  DecodeProgramLines();
  CodeEndPosition = static_cast<int32_t>(code.EndPosition);
  if (result == TCodeReadResult::Damaged) StopDamagedProgram();
  if (result == TCodeReadResult::LineTooLong)
    StopLoader(GetMessageText(Err::LineTooLong), LoaderCaption, 1);
  if (!LineTargetsValid()) StopDamagedProgram();
}

int32_t FindCodeStartProcedure(const std::string& name) {
  const std::string wanted = UpperCaseAscii(name);
  for (int32_t i = 1; i <= LineCount; ++i) {
    const std::string& line = FetchProgramLine(i);
    if (line.size() < 5 || static_cast<uint8_t>(line[0]) != 143) continue;
    if (Trim(line.substr(5)) == wanted) return i;
  }
  return 0;
}

void LoadCodeProgram() {
  TParStack params;
  ProgramFileName.clear();
  StartProcName.clear();
  std::vector<std::string> args;
  for (int i = 1; i < __argc; ++i) args.emplace_back(__argv[i]);
  const std::string self = OwnExecutableName();

  bool found = false;
  std::string shownName;
  if (args.empty()) {
    ProgramFileName = self;
    found = true;
  } else {
    std::string filePart = args[0];
    const size_t bar = args[0].find('|');
    if (bar != std::string::npos && bar > 0) {
      filePart = args[0].substr(0, bar);
      StartProcName = args[0].substr(bar + 1);
    }
    if (!filePart.empty()) {
      if (IsCodeFile(filePart)) {
        ProgramFileName = filePart;
      } else {
        // A linked program keeps all its arguments for itself, except that
        // its own file followed by "|" and a procedure (as PEXEC starts the
        // program again at a procedure) names its start procedure.
        ProgramFileName = self;
        if (!SameFile(filePart, self)) StartProcName.clear();
      }
      found = true;
    }
    shownName = args[0];
  }

  int32_t codeOffset = 0;
  if (found && UpperCaseAscii(ProgramFileName) == UpperCaseAscii(self)) {
    shownName = self;
    codeOffset = FindCodeSignature(self, CompiledCodeSignature('G'), EmbeddedCodeSearchStart);
    if (codeOffset == -1)
      codeOffset = FindCodeSignature(self, CompiledCodeSignature('F'), EmbeddedCodeSearchStart);
    if (codeOffset == -1) found = false;
  }
  if (!found && args.empty()) {
    std::string text = "Tolmic-Code (*.tmc)|*.TMC|All (*.*)|*.*";
    if (RunOpenFileDialog(nullptr, text, "Tolvane-" + GetMessageText(Err::LoadFileTitle), 0)) {
      ProgramFileName = Trim(text);
      shownName = ProgramFileName;
      codeOffset = 0;
      found = true;
    }
  }
  if (!found) StopLoader(GetMessageText(Err::UsageRuntime), "Tolvane", 2);
  LoadedProgramFile = ProgramFileName;

  std::string bytes;
  if (ReadWholeFile(ProgramFileName, bytes) != TWholeFileRead::Ok)
    StopLoader(GetMessageText(Err::WarnFileNotFound) + shownName, LoaderCaption, 2);

  for (int i = 0; i < ParamSlots; ++i) params.ClearSlot(i);
  AllocateFileSlots();
  ReadCodeProgram(bytes, size_t(codeOffset));

  CreateProgramQueues();
  DllFunctionTable = new TNumTable();
  SetRunTimeDefaults();
  // The lines are coded text, and no source positions are known.
  ExecutorSyntax = &CodedSyntax;
  ReportsSourcePositions = false;

  // The hidden lists of the older DIM$ and LIST$ statements, which compiled
  // code reaches as _SYSLIST$[] and its kin, exist from the start.
  for (const char type : HiddenListTypes()) DeclareDynArray(HiddenListName(type), type);

  CurrentLine = 0;
  if (!StartProcName.empty()) {
    CurrentLine = FindCodeStartProcedure(StartProcName);
    if (CurrentLine == 0) {
      RaiseError(Err::ProcedureNotFound, StartProcName);
    } else {
      FillStartArguments(std::vector<std::string>(args.begin() + 1, args.end()), params);
      ParamCount = int32_t(args.size()) - 1;
    }
  }
  ExecuteCode(params, CurrentLine);
  EndProgram();
}
