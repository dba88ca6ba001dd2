// Pass 1 of the compiler: source lines to program lines, with comments,
// continuations, REM, the directives of the main file and of include files,
// header constants, tilde constants and the split at colons.
#include "compiler/source_reading.h"

#include <windows.h>

#include <vector>

#include "compiler/compiler_output.h"
#include "compiler/compiler_state.h"
#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/head_lines.h"
#include "core/message_table.h"
#include "core/program_lines.h"
#include "core/text_helpers.h"
#include "core/whole_file.h"
#include "exec/source_reader.h"

namespace Compiler {

namespace {

constexpr size_t kMaxLineLength = 32767;

// One open comment state for the main file and every include file.
bool BlockCommentOpen = false;
// Physical lines of the main file read so far.
int32_t MainLineCount = 0;
// Full paths of the files being read, outermost first.
std::vector<std::string> IncludeChain;

struct TSourceFile {
  std::vector<std::string> Lines;
  size_t Next = 0;         // index of the next physical line
  int32_t Counter = 0;     // physical lines read so far
  std::string Name;        // file name stored with the lines
  std::string Prefix;      // include prefix replacing "?_"
  bool IsMain = true;
};

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }


std::string FullPathKey(const std::string& path) {
  char full[MAX_PATH * 4];
  const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  return UpperCaseAscii(n > 0 && n < sizeof full ? std::string(full, n) : path);
}

void BeginEntry() {
  ProgramLines.emplace_back();
  LineDebugInfo.emplace_back();
  CurrentLine = static_cast<int32_t>(ProgramLines.size()) - 1;
}

// Makes the line being read the context of error reports.
void SetReadingContext(const std::string& fileName, int32_t lineNo, const std::string& text) {
  LineDebugInfo[CurrentLine] = Tdebuginfo{fileName, lineNo, 0};
  CurrentSourceFile = fileName;
  ErrorContext = LineContext(CurrentLine, text);
}

// Block comments, then "'" and "//" comments.
void StripComments(const TSourceFile& f, std::string& line) {
  const std::string original = line;
  if (!StripBlockComment(line, BlockCommentOpen)) {
    SetReadingContext(f.Name, f.Counter + 1, original);
    RaiseCompilerError(Err::CommentStartMissing, "");
  }
  const int quote = PosTopLevel('\'', line);
  if (quote == 1) line.clear();
  else if (quote > 1) line = Trim(line.substr(0, quote - 1));
  const int slashes = PosOutsideQuotes("//", line);
  if (slashes == 1) line.clear();
  else if (slashes > 1) line = Trim(line.substr(0, slashes - 1));
}

// The preparation every physical line gets: a new program line, comments,
// tabs, continuation lines, REM and the length limit.
std::string PrepareLine(TSourceFile& f) {
  BeginEntry();
  std::string line = Trim(f.Lines[f.Next++]);
  StripComments(f, line);
  for (char& c : line)
    if (c == '\t') c = ' ';
  while (!line.empty() && line.back() == '\\') {
    std::string more = f.Next < f.Lines.size() ? Trim(f.Lines[f.Next++]) : std::string();
    StripComments(f, more);
    line = line.substr(0, line.size() - 1) + Trim(more);
    ProgramLines[CurrentLine].clear();
    BeginEntry();
    ++f.Counter;
  }
  if (UpperCaseAscii(line.substr(0, 4)) == "REM ") line.clear();
  if (line.size() > kMaxLineLength) {
    const std::string text = GetMessageText(Err::LineTooLong);
    StopCompiler(1, text, CompilerTitle, text);
  }
  return line;
}

// Stores a statement line at the current index, splitting it at every colon
// outside strings and brackets that is not the line's last character.
void StoreStatements(std::string line) {
  for (;;) {
    const int colon = PosTopLevel(':', line);
    if (colon == 0 || colon == static_cast<int>(line.size())) break;
    ProgramLines[CurrentLine] = line.substr(0, colon - 1);
    const std::string rest = Trim(line.substr(colon));
    if (!rest.empty() && rest[0] == '$') CompileError(Err::DirectiveNotAtLineStart, "");
    BeginEntry();
    LineDebugInfo[CurrentLine] = LineDebugInfo[CurrentLine - 1];
    line = rest;
  }
  ProgramLines[CurrentLine] = line;
}

void StoreProgramLine(std::string line) {
  ReplaceTildeConstants(line);
  StoreStatements(line);
}

// "Zeile <n>: <directive>", the context of the include and header failures.
std::string DirectiveContext(int32_t number, const std::string& line) {
  return GetMessageText(Err::LineCaption) + " " + std::to_string(number) + ": " + line;
}

[[noreturn]] void StopAtDirective(int message, const std::string& context) {
  const std::string text = GetMessageText(message);
  StopCompiler(1, text + "\r\n" + context, text, context);
}

// A file that resources or the runtime are taken from: the rest after the
// directive, searched like include files; empty when nothing is named.
std::string DirectiveFile(const std::string& line, size_t skip) {
  const std::string name = Trim(line.substr(skip));
  return name.empty() ? name : SearchIncludeFile(name);
}

void ReadFileLines(TSourceFile& f);

// "$I name" or "$I name=prefix": the file's lines follow the directive.
void ReadIncludeFile(const std::string& line) {
  std::string name = Trim(line.substr(3));
  std::string prefix;
  const size_t eq = name.find('=');
  if (eq != std::string::npos) {
    prefix = Trim(name.substr(eq + 1));
    name = Trim(name.substr(0, eq));
  }
  const std::string context = DirectiveContext(CurrentLine, line);
  TSourceFile inc;
  inc.Name = SearchIncludeFile(name);
  inc.Prefix = prefix;
  inc.IsMain = false;
  std::string bytes;
  if (ReadWholeFile(inc.Name, bytes) != TWholeFileRead::Ok) StopAtDirective(Err::IncludeNotFound, context);
  // Pass 1 decides no conditions, so a file met again inside itself would be
  // read without end.
  const std::string key = FullPathKey(inc.Name);
  for (const std::string& open : IncludeChain)
    if (open == key) StopAtDirective(Err::IncludeNested, context);
  if (static_cast<int>(IncludeChain.size()) > MaxIncludeDepth)
    StopAtDirective(Err::IncludeNested, context);
  inc.Lines = SplitPhysicalLines(bytes);
  IncludeChain.push_back(key);
  ReadFileLines(inc);
  IncludeChain.pop_back();
}

// "$H name": the header's constants are appended to the constant table.
void ReadHeaderFile(const std::string& line) {
  LineDebugInfo[CurrentLine] = Tdebuginfo{CurrentFileName, MainLineCount, 0};
  const std::string path = SearchIncludeFile(Trim(line.substr(3)));
  std::string bytes;
  if (ReadWholeFile(path, bytes) != TWholeFileRead::Ok)
    StopAtDirective(Err::HeaderNotFound, DirectiveContext(MainLineCount, line));
  for (std::string h : SplitPhysicalLines(bytes)) {
    h = Trim(h);
    if (!h.empty() && (h[0] == '\'' || h[0] == '{')) h.clear();
    const int last = LastCharPos(';', h);
    if (last == 1) {
      h.clear();
    } else if (last > 1) {
      const std::string body = h.substr(0, last - 1);
      const size_t eq = body.find('=');
      const std::string name = eq == std::string::npos ? std::string() : body.substr(0, eq);
      // Semicolons of a value are kept as 0x01 until the value is inserted.
      std::string value = Trim(eq == std::string::npos ? body : body.substr(eq + 1));
      for (char& c : value)
        if (c == ';') c = '\x01';
      h = Trim(UpperCaseAscii(name)) + "=" + value + ";";
    }
    ConstantTable() += h;
    if (StartsWith(h, "$H ")) {
      const std::string text = GetMessageText(Err::HeaderNested);
      StopCompiler(1, text, CompilerTitle, text);
    }
  }
}

// The directives that main and include files share: "$I", "$H" and "$RES";
// true when the line was one of them.
bool SharedDirective(const std::string& line) {
  if (StartsWith(line, "$I ")) {
    ReadIncludeFile(line);
  } else if (StartsWith(line, "$H ")) {
    ReadHeaderFile(line);
  } else if (StartsWith(line, "$RES ")) {
    const std::string file = DirectiveFile(line, 5);
    if (!file.empty()) ResourceFileList.push_back(file);
  } else {
    return false;
  }
  return true;
}

// The directives of the main file; true when the line was one.
bool MainDirective(const std::string& line) {
  if (StartsWith(line, "$L") || SharedDirective(line)) return true;
  if (!StartsWith(line, "$R ")) return false;
  const std::string file = DirectiveFile(line, 3);
  if (!file.empty()) {
    RuntimeFileName = file;
    RuntimeFromDirective = true;
  }
  return true;
}

// The directives of an include file; protection and the runtime are the
// main file's affair, so any other "$R" line is dropped.
bool IncludeDirective(const std::string& line) {
  if (StartsWith(line, "$P+") || StartsWith(line, "$P*") || StartsWith(line, "$P-") ||
      StartsWith(line, "$L"))
    return true;
  return SharedDirective(line) || StartsWith(line, "$R");
}

void ReadFileLines(TSourceFile& f) {
  while (f.Next < f.Lines.size()) {
    std::string line = PrepareLine(f);
    if (f.IsMain) {
      if (StartsWith(line, "$P-") || StartsWith(line, "$P*")) {
        ProtectionOn = false;
        line.clear();
      } else if (StartsWith(line, "$P+")) {
        ProtectionOn = true;
        line.clear();
      }
    } else {
      line = ReplaceOutsideQuotes(line, "?_", f.Prefix);
    }
    ++f.Counter;
    if (f.IsMain) MainLineCount = f.Counter;
    SetReadingContext(f.Name, f.Counter, line);
    if (f.IsMain ? MainDirective(line) : IncludeDirective(line)) continue;
    StoreProgramLine(line);
  }
}

}  // namespace

void DefinePredefinedSymbols() {
  for (const char* symbol : {"WIN32", "VER10.0", "VER11.0", "VER11.1", "VER11.2", "VER12.0",
                             "VER12.1", "VER13.0", "VER13.1", "COMPILER"})
    DefinedSymbols().push_back(symbol);
}

void ReplaceTildeConstants(std::string& line) {
  LoadStop stop;
  if (!::ReplaceTildeConstants(line, stop)) StopCompiler(1, "Fehler: " + stop.Text, CompilerTitle, stop.Text);
  for (char& c : line)
    if (c == '\x01') c = ';';
}

void ReadProgramSource(const std::string& text) {
  ProgramLines.assign(1, std::string());
  LineDebugInfo.assign(1, Tdebuginfo{});
  CurrentLine = 0;
  BlockCommentOpen = false;
  MainLineCount = 0;
  IncludeChain.assign(1, FullPathKey(SourceFileName));
  TSourceFile main;
  main.Lines = SplitPhysicalLines(text);
  main.Name = CurrentFileName;
  ReadFileLines(main);
  BeginEntry();
  ProgramLines[CurrentLine] = "ProgEnd";
  LineCount = CurrentLine;
  NoteProgramLinesChanged();
}

}  // namespace Compiler
