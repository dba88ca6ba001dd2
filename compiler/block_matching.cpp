// Partner lines of block statements. For a line of a given kind the partner
// is the first later line that ends that kind's scan at nesting 0, where the
// kind's openers raise the nesting and its closers lower it. One pass per
// kind over the program answers this for every line at once: a stack holds
// one entry per open block, each with the lines still waiting for their
// partner at that block's level.
#include "compiler/block_matching.h"

#include <span>
#include <vector>

#include "compiler/compiler_output.h"
#include "core/codes/block_scans.h"
#include "core/message_table.h"
#include "core/program_lines.h"
#include "core/text_helpers.h"

namespace Compiler {

namespace {

using TWords = std::vector<const char*>;

// One kind of scan: the lines that open a nested block, the lines that end
// the scan at nesting 0, the closers among them (which also close a nested
// block), whether the target is the line before the partner, and the error
// when no partner follows; then the targets of the last matching, per line
// (0: no partner follows).
struct TBlockScan {
  TWords Openers;
  TWords Ends;
  TWords Closers;
  bool TargetBefore;
  int Error;
  std::vector<uint32_t> Targets;

  // The scan of the code list's words: their Open words open a block, Close
  // and Partner words end the scan, Close words also close a block.
  TBlockScan(std::span<const TScanWord> words, bool targetBefore, int error)
      : TargetBefore(targetBefore), Error(error) {
    for (const TScanWord& w : words) {
      if (w.Role == ScanRole::Open) Openers.push_back(w.Word);
      else Ends.push_back(w.Word);
      if (w.Role == ScanRole::Close) Closers.push_back(w.Word);
    }
  }
};

TBlockScan IfScan{IF_SCAN, true, Err::EndifOrElseMissing};
TBlockScan ElseScan{ELSE_SCAN, true, Err::EndifMissing};
TBlockScan CaseOfScan{CASEOF_SCAN, true, Err::EndselectOrOtherwiseMissing};
TBlockScan OtherwiseScan{OTHERWISE_SCAN, true, Err::EndselectMissing};
TBlockScan WhileScan{WHILE_SCAN, false, Err::EndwhileMissing};
TBlockScan ForScan{FOR_SCAN, false, Err::EndforMissing};
TBlockScan BreakScan{BREAK_SCAN, false, Err::EndwhileMissing};
TBlockScan ProcScan{PROC_SCAN, false, Err::EndprocMissing};

TBlockScan* const AllScans[] = {&IfScan,    &ElseScan, &CaseOfScan, &OtherwiseScan,
                                &WhileScan, &ForScan,  &BreakScan,  &ProcScan};

bool AnyPrefix(const std::string& text, const TWords& words) {
  for (const char* word : words)
    if (text.rfind(word, 0) == 0) return true;
  return false;
}

// The start of a line, trimmed and upper-cased: enough for every prefix.
std::string LineHead(const std::string& line) {
  size_t from = 0;
  while (from < line.size() && static_cast<unsigned char>(line[from]) <= ' ') ++from;
  return UpperCaseAscii(line.substr(from, 16));
}

// The targets of one scan for every line. An opener opens a level above the
// waiting lines; an end at the innermost level gives its waiting lines their
// partner, and a closer also closes that level. Each line then waits for its
// own partner at the innermost level.
void MatchScan(TBlockScan& scan, const std::vector<std::string>& heads) {
  std::vector<uint32_t>& targets = scan.Targets;
  targets.assign(size_t(LineCount) + 1, 0);
  std::vector<std::vector<int32_t>> open(1);
  for (int32_t i = 1; i <= LineCount; ++i) {
    const std::string& head = heads[size_t(i)];
    if (AnyPrefix(head, scan.Openers)) {
      open.emplace_back();
    } else if (AnyPrefix(head, scan.Ends)) {
      for (int32_t waiting : open.back())
        targets[size_t(waiting)] = static_cast<uint32_t>(scan.TargetBefore ? i - 1 : i);
      open.back().clear();
      if (open.size() > 1 && AnyPrefix(head, scan.Closers)) open.pop_back();
    }
    open.back().push_back(i);
  }
}

TBlockScan* ScanOf(const std::string& keyword) {
  if (keyword == "IF" || keyword == "IFNOT" || keyword == "ELSEIF") return &IfScan;
  if (keyword == "ELSE") return &ElseScan;
  if (keyword == "CASEOF") return &CaseOfScan;
  if (keyword == "OTHERWISE") return &OtherwiseScan;
  if (keyword == "WHILE" || keyword == "WHILENOT" || keyword == "WHILELOOP") return &WhileScan;
  if (keyword == "FOR" || keyword == "FOREACH") return &ForScan;
  if (keyword == "BREAK") return &BreakScan;
  if (keyword == "PROC" || keyword == "SUBPROC" || keyword == "ERRORPROC" ||
      keyword == "SUBCLASSPROC")
    return &ProcScan;
  return nullptr;
}

}  // namespace

void MatchBlocks() {
  std::vector<std::string> heads(size_t(LineCount) + 1);
  for (int32_t i = 1; i <= LineCount; ++i) heads[size_t(i)] = LineHead(ProgramLines[size_t(i)]);
  for (TBlockScan* scan : AllScans) MatchScan(*scan, heads);
}

uint32_t FindBlockTarget(const std::string& keyword, int32_t line) {
  const TBlockScan* scan = ScanOf(keyword);
  if (!scan) return 0;
  const uint32_t target = size_t(line) < scan->Targets.size() ? scan->Targets[size_t(line)] : 0;
  if (target == 0) CompileError(scan->Error, "");
  return target;
}

}  // namespace Compiler
