// The index of head lines: see head_lines.h.
#include "core/head_lines.h"

#include <array>
#include <string_view>
#include <unordered_map>

#include "core/codes/code_names.h"
#include "core/def_functions.h"
#include "core/program_lines.h"
#include "core/text_helpers.h"

namespace {

constexpr size_t KindCount = size_t(THeadKind::CodeLabel) + 1;

// The SUBPROC name of a compiled line begins after the statement byte and
// the line target.
constexpr size_t CodeSubProcNameOffset = 5;

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

using TNames = std::unordered_map<std::string, int32_t>;

// The names of every kind of one family of lines, with what they were read
// from; the first line of a name is kept.
struct TIndex {
  std::array<TNames, KindCount> Names;
  bool Ready = false;
  uint64_t Generation = 0;
  const std::string* Data = nullptr;
  size_t Size = 0;
  int32_t Count = 0;
  TCodeLineReader Reader = nullptr;

  void Add(THeadKind kind, std::string name, int32_t line) {
    Names[size_t(kind)].emplace(std::move(name), line);
  }
};

uint64_t LinesGeneration = 1;
TIndex SourceIndex;
TIndex CodeIndex;

// The last line a search from line 1 reads: LineCount, but no entry past
// the end of ProgramLines.
int32_t LastLine() {
  const int32_t stored = ProgramLines.empty() ? 0 : int32_t(ProgramLines.size()) - 1;
  return LineCount < stored ? LineCount : stored;
}

bool StillFits(const TIndex& index, TCodeLineReader reader) {
  return index.Ready && index.Generation == LinesGeneration &&
         index.Data == ProgramLines.data() && index.Size == ProgramLines.size() &&
         index.Count == LineCount && index.Reader == reader;
}

void Begin(TIndex& index, TCodeLineReader reader) {
  for (TNames& names : index.Names) names.clear();
  index.Ready = true;
  index.Generation = LinesGeneration;
  index.Data = ProgramLines.data();
  index.Size = ProgramLines.size();
  index.Count = LineCount;
  index.Reader = reader;
}

// "HEAD name": the name with blanks and control characters trimmed off both
// ends and its ASCII letters upper-cased (the rule of IsHeadLineOf).
void AddHead(TIndex& index, THeadKind kind, const std::string& line, std::string_view head,
             int32_t number) {
  if (line.size() < head.size()) return;
  for (size_t i = 0; i < head.size(); ++i)
    if (AsciiUpper(line[i]) != head[i]) return;
  size_t first = head.size(), last = line.size();
  while (first < last && static_cast<unsigned char>(line[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(line[last - 1]) <= ' ') --last;
  std::string name(line, first, last - first);
  for (char& c : name) c = AsciiUpper(c);
  index.Add(kind, std::move(name), number);
}

// text[from..] up to its first ":", ASCII letters upper-cased: the one label
// without a ":" before its end that a line begins with.
void AddLabel(TIndex& index, THeadKind kind, const std::string& text, size_t from,
              int32_t number) {
  const size_t colon = text.find(':', from);
  if (colon == std::string::npos) return;
  std::string label(text, from, colon + 1 - from);
  for (char& c : label) c = AsciiUpper(c);
  index.Add(kind, std::move(label), number);
}

// Whether the index holds the label: one ending with its only ":". Others
// are searched for line by line.
bool IsIndexedLabel(const std::string& label) {
  return !label.empty() && label.find(':') == label.size() - 1;
}

// How many times the index of the source lines was made.
uint32_t SourceBuilds = 0;

void BuildSource() {
  Begin(SourceIndex, nullptr);
  ++SourceBuilds;
  std::string name, definition;
  size_t open = 0;
  const int32_t last = LastLine();
  for (int32_t i = 1; i <= last; ++i) {
    const std::string& line = ProgramLines[size_t(i)];
    AddHead(SourceIndex, THeadKind::Proc, line, "PROC ", i);
    AddHead(SourceIndex, THeadKind::SubProc, line, "SUBPROC ", i);
    if (ReadDefFunctionLine(line, name, definition, open))
      SourceIndex.Add(THeadKind::DefFunction, name, i);
    if (ReadDefConstantLine(line, name, definition)) SourceIndex.Add(THeadKind::DefConstant, name, i);
    AddLabel(SourceIndex, THeadKind::Label, line, 0, i);
  }
}

void BuildCode(TCodeLineReader reader) {
  Begin(CodeIndex, reader);
  const int32_t last = LastLine();
  for (int32_t i = 1; i <= last; ++i) {
    const std::string& line = reader(i);
    if (line.empty()) continue;
    const uint8_t code = static_cast<uint8_t>(line[0]);
    if (code == STMT_SUBPROC && line.size() >= CodeSubProcNameOffset)
      CodeIndex.Add(THeadKind::CodeSubProc, UpperCaseAscii(line.substr(CodeSubProcNameOffset)), i);
    if (code == STMT_LABEL_LINE) AddLabel(CodeIndex, THeadKind::CodeLabel, line, 1, i);
  }
}

// The first line that begins with the label, ASCII letters upper-cased: the
// search from line 1, for a label the index does not hold.
int32_t ScanForLabel(const std::string& label) {
  const int32_t last = LastLine();
  for (int32_t i = 1; i <= last; ++i) {
    const std::string& line = ProgramLines[size_t(i)];
    if (line.size() < label.size()) continue;
    size_t k = 0;
    while (k < label.size() && AsciiUpper(line[k]) == label[k]) ++k;
    if (k == label.size()) return i;
  }
  return 0;
}

// The same over the label lines of compiled code, after their statement byte.
int32_t ScanForCodeLabel(const std::string& label, TCodeLineReader reader) {
  const int32_t last = LastLine();
  for (int32_t i = 1; i <= last; ++i) {
    const std::string& line = reader(i);
    if (line.empty() || static_cast<uint8_t>(line[0]) != STMT_LABEL_LINE) continue;
    if (UpperCaseAscii(line.substr(1, label.size())) == label) return i;
  }
  return 0;
}

int32_t Lookup(const TIndex& index, THeadKind kind, const std::string& name) {
  const TNames& names = index.Names[size_t(kind)];
  if (names.empty()) return 0;  // most programs have no line of some kinds
  const auto found = names.find(name);
  return found == names.end() ? 0 : found->second;
}

}  // namespace

int32_t FindHeadLine(THeadKind kind, const std::string& name) {
  if (kind == THeadKind::Label && !IsIndexedLabel(name)) return ScanForLabel(name);
  if (!StillFits(SourceIndex, nullptr)) BuildSource();
  return Lookup(SourceIndex, kind, name);
}

uint32_t SourceHeadsBuild() {
  if (!StillFits(SourceIndex, nullptr)) BuildSource();
  return SourceBuilds;
}

int32_t FindCodeHeadLine(THeadKind kind, const std::string& name, TCodeLineReader reader) {
  if (kind == THeadKind::CodeLabel && !IsIndexedLabel(name)) return ScanForCodeLabel(name, reader);
  if (!StillFits(CodeIndex, reader)) BuildCode(reader);
  return Lookup(CodeIndex, kind, name);
}

void NoteProgramLinesChanged() {
  ++LinesGeneration;
  SourceIndex.Ready = false;
  CodeIndex.Ready = false;
}
