// Pass 1 of the source reader: physical lines to program lines, with block and
// line comments, continuation, REM, include and header files, tilde constants
// and the statement split at ":". Pass 2 lives in conditional_sections.cpp.
#include "exec/source_reader.h"

#include <windows.h>

#include <fstream>
#include <sstream>

#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/head_lines.h"
#include "core/message_table.h"
#include "core/program_lines.h"
#include "core/text_helpers.h"
#include "exec/builtin_constants.h"

std::string TildeConstantTable;
std::vector<std::string> SymbolList;
std::string IncludeDirectory;

namespace {

constexpr size_t kMaxLineLength = 32767;
constexpr size_t kMaxFileNameLength = 255;
// A file that includes itself, directly or through others, would be read
// without end; deeper nesting than this stops loading.
constexpr int kMaxIncludeDepth = 64;
// A tilde value that contains its own name would be replaced without end;
// more replacements than this in one line stop loading.
constexpr int kMaxTildeReplacements = 10000;

const char* const kMainCaption = "T o l v a n e";
const char* const kIncludeCaption = "Tolvane";

bool BlockCommentOpen = false;
int32_t PhysicalLineNumber = 0;

// One source file being read: the main file or an include file.
struct SourceFile {
  std::vector<std::string> lines;
  size_t next = 0;          // index of the next physical line
  std::string debugName;    // file name entered in LineDebugInfo
  std::string prefix;       // include prefix replacing "?_"
  bool isMain = true;
  int32_t counter = 0;      // physical lines read so far
  int depth = 0;            // include nesting
};

bool ReadPhysicalLines(const std::string& path, std::vector<std::string>& lines) {
  if (path.empty() || path.size() > kMaxFileNameLength) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  lines = SplitPhysicalLines(all.str());
  return true;
}

void BeginEntry() {
  ProgramLines.emplace_back();
  LineDebugInfo.emplace_back();
  CurrentLine = static_cast<int32_t>(ProgramLines.size()) - 1;
}

// The context that error boxes show while loading: the line being read.
void SetLoadContext(const SourceFile& f, int32_t lineNo, const std::string& line) {
  CurrentSourceFile = f.debugName;
  ErrorContext = GetMessageText(Err::LineCaption) + " " + std::to_string(lineNo) + " in " +
                 f.debugName + ": \r\n" + line;
}

// Reports an error of the program text at the line being read.
void RaiseLoadError(const SourceFile& f, int32_t lineNo, const std::string& line, int number) {
  SetLoadContext(f, lineNo, line);
  LineDebugInfo[CurrentLine] = Tdebuginfo{f.debugName, lineNo, 0};
  RaiseError(number, "");
}

// Steps that every physical line gets, also a continuation line: block
// comments, "'" and "//" comments, tabs. The line comes trimmed.
void CleanLine(const SourceFile& f, std::string& line) {
  line = Trim(line);
  if (!StripBlockComment(line, BlockCommentOpen)) {
    RaiseLoadError(f, f.counter + 1, line, Err::CommentStartMissing);
  }
  int quote = PosTopLevel('\'', line);
  if (quote == 1) line.clear();
  else if (quote > 1) line = Trim(line.substr(0, quote - 1));
  int slashes = PosOutsideQuotes("//", line);
  if (slashes == 1) line.clear();
  else if (slashes > 1) line = Trim(line.substr(0, slashes - 1));
  for (char& c : line)
    if (c == '\t') c = ' ';
}

bool ReadFileLines(SourceFile& f, LoadStop& stop);

// Searches a file named without "\" in the current directory, then in each
// directory of IncludeDirectory (read from the editor's INI file when empty).
std::string FindIncludeFile(const std::string& name) {
  if (name.find('\\') != std::string::npos) return name;
  if (IncludeDirectory.empty()) {
    char buf[256] = "";
    GetPrivateProfileStringA("COMPILE", "Include", "", buf, sizeof buf, "TOLMED32.INI");
    IncludeDirectory = buf;
  }
  if (GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES) return name;
  size_t from = 0;
  while (from <= IncludeDirectory.size()) {
    size_t semi = IncludeDirectory.find(';', from);
    std::string dir = IncludeDirectory.substr(from, semi == std::string::npos ? std::string::npos : semi - from);
    from = semi == std::string::npos ? IncludeDirectory.size() + 1 : semi + 1;
    if (dir.empty()) continue;
    std::string path = dir;
    if (path.back() != '\\' && path.back() != '/') path += '\\';
    path += name;
    DWORD attrs = GetFileAttributesA(path.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES && !(attrs & FILE_ATTRIBUTE_DIRECTORY)) return path;
  }
  return name;
}

bool StopAt(LoadStop& stop, const std::string& caption, const std::string& text) {
  stop.Stopped = true;
  stop.Caption = caption;
  stop.Text = text;
  return false;
}

// "Zeile <n>: <directive>", the text of the include and header boxes; n
// counts the lines of the main file read so far.
std::string DirectiveLineText(const std::string& line) {
  return GetMessageText(Err::LineCaption) + " " + std::to_string(PhysicalLineNumber) + ": " + line;
}

// "$I name" or "$I name=prefix": reads the file into the entries that follow.
bool IncludeFile(SourceFile& f, const std::string& line, LoadStop& stop) {
  std::string arg = Trim(line.substr(3));
  std::string prefix;
  size_t eq = arg.find('=');
  if (eq != std::string::npos) {
    prefix = Trim(arg.substr(eq + 1));
    arg = Trim(arg.substr(0, eq));
  }
  SourceFile inc;
  inc.debugName = FindIncludeFile(arg);
  inc.prefix = prefix;
  inc.isMain = false;
  inc.depth = f.depth + 1;
  if (inc.depth > kMaxIncludeDepth)
    return StopAt(stop, GetMessageText(Err::IncludeNested), DirectiveLineText(line));
  if (!ReadPhysicalLines(inc.debugName, inc.lines))
    return StopAt(stop, GetMessageText(Err::IncludeNotFound), DirectiveLineText(line));
  return ReadFileLines(inc, stop);
}

// "$H name": adds the header's constants to the tilde table.
bool LoadHeader(SourceFile& f, const std::string& line, LoadStop& stop) {
  std::string path = FindIncludeFile(Trim(line.substr(3)));
  std::vector<std::string> lines;
  if (!ReadPhysicalLines(path, lines))
    return StopAt(stop, GetMessageText(Err::HeaderNotFound), DirectiveLineText(line));
  for (std::string h : lines) {
    h = Trim(h);
    if (!h.empty() && (h[0] == '\'' || h[0] == '{')) h.clear();
    int p = LastCharPos(';', h);
    if (p == 1) {
      h.clear();
    } else if (p > 1) {
      std::string body = h.substr(0, p - 1);
      size_t eq = body.find('=');
      std::string name = eq == std::string::npos ? std::string() : body.substr(0, eq);
      std::string value = eq == std::string::npos ? body : body.substr(eq + 1);
      value = ReplaceAll(value, ";", "");
      h = Trim(UpperCaseAscii(name)) + "=" + Trim(value) + ";";
    }
    TildeConstantTable += h;
    if (h.rfind("$H ", 0) == 0)
      return StopAt(stop, kIncludeCaption, GetMessageText(Err::HeaderNested));
  }
  return true;
}

// Stores a statement into the current entry, splitting it at each top-level
// ":" that is not the last character.
void StoreStatements(const SourceFile& f, std::string line) {
  for (;;) {
    int colon = PosTopLevel(':', line);
    if (colon == 0 || colon == static_cast<int>(line.size())) break;
    ProgramLines[CurrentLine] = line.substr(0, colon - 1);
    std::string rest = Trim(line.substr(colon));
    if (!rest.empty() && rest[0] == '$') {
      RaiseLoadError(f, f.counter, line, Err::DirectiveNotAtLineStart);
    }
    BeginEntry();
    LineDebugInfo[CurrentLine] = LineDebugInfo[CurrentLine - 1];
    line = rest;
  }
  ProgramLines[CurrentLine] = line;
}

bool ReadFileLines(SourceFile& f, LoadStop& stop) {
  while (f.next < f.lines.size()) {
    BeginEntry();
    std::string line = f.lines[f.next++];
    CleanLine(f, line);
    while (!line.empty() && line.back() == '\\') {
      std::string more = f.next < f.lines.size() ? f.lines[f.next++] : std::string();
      CleanLine(f, more);
      line = line.substr(0, line.size() - 1) + Trim(more);
      ++f.counter;
      BeginEntry();
    }
    if (UpperCaseAscii(line.substr(0, 4)) == "REM ") line.clear();
    if (line.size() > kMaxLineLength)
      return StopAt(stop, f.isMain ? kMainCaption : kIncludeCaption,
                    GetMessageText(Err::LineTooLong));
    ++f.counter;
    if (f.isMain) PhysicalLineNumber = f.counter;
    LineDebugInfo[CurrentLine] = Tdebuginfo{f.debugName, f.counter, 0};
    if (!f.isMain) line = ReplaceOutsideQuotes(line, "?_", f.prefix);

    if (line.rfind("$P+", 0) == 0 || line.rfind("$P-", 0) == 0 || line.rfind("$P*", 0) == 0 ||
        line.rfind("$L", 0) == 0 || line.rfind("$U ", 0) == 0 || line.rfind("$R", 0) == 0)
      continue;
    if (line.rfind("$I ", 0) == 0) {
      if (!IncludeFile(f, line, stop)) return false;
      continue;
    }
    if (line.rfind("$H ", 0) == 0) {
      if (!LoadHeader(f, line, stop)) return false;
      continue;
    }
    SetLoadContext(f, f.counter, line);
    if (!ReplaceTildeConstants(line, stop)) return false;
    StoreStatements(f, line);
  }
  return true;
}

}  // namespace

std::vector<std::string> SplitPhysicalLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  bool pending = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(current);
      current.clear();
      pending = false;
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current += c;
      pending = true;
    }
  }
  if (pending) lines.push_back(current);
  return lines;
}

bool StripBlockComment(std::string& line, bool& open) {
  bool ok = true;
  for (;;) {
    if (open) {
      int close = PosOutsideQuotes("*/", line);
      if (close == 0) {
        line.clear();
        return ok;
      }
      line = line.substr(close + 1);
      open = false;
    }
    int start = PosOutsideQuotes("/*", line);
    int close = PosOutsideQuotes("*/", line);
    if (close != 0 && (start == 0 || close < start)) {
      ok = false;  // "*/" without "/*": reported by the caller
      break;
    }
    if (start == 0) break;
    std::string rest = line.substr(start + 1);  // after "/*"
    line = line.substr(0, start - 1);
    int restClose = PosOutsideQuotes("*/", rest);
    if (restClose == 0) {
      open = true;
      break;
    }
    line += rest.substr(restClose + 1);
  }
  line = Trim(line);
  return ok;
}

int FindTildeConstant(const std::string& line, std::string& name) {
  static const std::string kNameChars =
      "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_";
  name.clear();
  for (size_t p = 0; p < line.size(); ++p) {
    if (line[p] == '"') {
      size_t close = line.find('"', p + 1);
      if (close == std::string::npos) return 0;
      p = close;
      continue;
    }
    if (line[p] != '~' || p + 1 >= line.size()) continue;
    size_t end = p + 1;
    while (end < line.size() && kNameChars.find(line[end]) != std::string::npos) ++end;
    if (end < line.size() && line[end] == '(') ++end;
    name = UpperCaseAscii(line.substr(p + 1, end - p - 1));
    return static_cast<int>(p) + 2;
  }
  return 0;
}

bool ReplaceTildeConstants(std::string& line, LoadStop& stop) {
  for (int count = 0;; ++count) {
    std::string name;
    int after = FindTildeConstant(line, name);
    if (after == 0) return true;
    if (count >= kMaxTildeReplacements || line.size() > 16 * kMaxLineLength)
      return StopAt(stop, kMainCaption, "Endlose Ersetzung der Tilde-Konstanten: " + name);
    size_t hit = name.empty() ? std::string::npos : TildeConstantTable.find(";" + name + "=");
    if (hit == std::string::npos)
      return StopAt(stop, kMainCaption, GetMessageText(Err::HeaderDefinitionMissing) + name);
    size_t valueStart = hit + name.size() + 2;
    size_t valueEnd = TildeConstantTable.find(';', valueStart);
    std::string value = TildeConstantTable.substr(valueStart, valueEnd - valueStart);
    // A value ending in "," closes an argument list left open for the use
    // site ("~Name()"): ",)" becomes ")" in the inserted text and where it
    // meets the text right after it, nowhere else in the line.
    size_t tail = static_cast<size_t>(after - 1) + name.size();
    std::string rest = line.substr(tail);
    std::string joined = value;
    if (!rest.empty() && rest[0] == ')') {
      joined += ')';
      rest.erase(0, 1);
    }
    joined = ReplaceAll(joined, ",)", ")");
    line = line.substr(0, after - 2) + joined + rest;
  }
}

bool ReadMainSourceText(const std::string& text, const std::string& debugName, LoadStop& stop) {
  ProgramLines.assign(1, std::string());
  LineDebugInfo.assign(1, Tdebuginfo{});
  CurrentLine = 0;
  BlockCommentOpen = false;
  PhysicalLineNumber = 0;
  SourceFile f;
  f.lines = SplitPhysicalLines(text);
  f.debugName = debugName;
  bool ok = ReadFileLines(f, stop);
  LineCount = static_cast<int32_t>(ProgramLines.size()) - 1;
  NoteProgramLinesChanged();
  return ok;
}

bool ReadMainSource(const std::string& path, const std::string& debugName, LoadStop& stop) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  if (in) all << in.rdbuf();
  return ReadMainSourceText(all.str(), debugName, stop);
}

std::string SearchIncludeFile(const std::string& name) { return FindIncludeFile(name); }

bool IsSymbolDefined(const std::string& name) {
  std::string upper = UpperCaseAscii(name);
  for (const std::string& s : SymbolList)
    if (UpperCaseAscii(s) == upper) return true;
  return false;
}

void ResetSourceReader() {
  TildeConstantTable = BuiltinTildeConstantList();
  SymbolList = {"INTERPRETER", "WIN32", "VER10.0", "VER11.0", "VER11.1",
                "VER11.2",     "VER12.0", "VER12.1", "VER13.0"};
  ErrorProcLine = SubclassProcLine = 0;
}
