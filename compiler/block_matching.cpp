// Partner lines of block statements by a forward scan with nesting.
#include "compiler/block_matching.h"

#include <vector>

#include "compiler/compiler_output.h"
#include "core/message_table.h"
#include "core/program_lines.h"
#include "core/text_helpers.h"

namespace Compiler {

namespace {

using TWords = std::vector<const char*>;

// One kind of scan: the lines that open a nested block, the lines that end
// the scan at nesting 0, the closers among them (which also close a nested
// block), whether the target is the line before the partner, and the error
// when no partner follows.
struct TBlockScan {
  TWords Openers;
  TWords Ends;
  TWords Closers;
  bool TargetBefore;
  int Error;
};

const TBlockScan kIfScan{{"IF ", "IFNOT "}, {"ENDIF", "ELSEIF", "ELSE"}, {"ENDIF"}, true,
                         Err::EndifOrElseMissing};
const TBlockScan kElseScan{{"IF ", "IFNOT "}, {"ENDIF"}, {"ENDIF"}, true, Err::EndifMissing};
const TBlockScan kCaseOfScan{{"SELECT "}, {"ENDSELECT", "CASEOF ", "OTHERWISE"}, {"ENDSELECT"},
                             true, Err::EndselectOrOtherwiseMissing};
const TBlockScan kOtherwiseScan{{"SELECT "}, {"ENDSELECT"}, {"ENDSELECT"}, true,
                                Err::EndselectMissing};
const TBlockScan kWhileScan{{"WHILE ", "WHILENOT ", "WHILELOOP "}, {"WEND", "ENDWHILE"},
                            {"WEND", "ENDWHILE"}, false, Err::EndwhileMissing};
const TBlockScan kForScan{{"FOR ", "FOREACH "}, {"ENDFOR"}, {"ENDFOR"}, false, Err::EndforMissing};
const TBlockScan kBreakScan{{"WHILE ", "REPEAT", "WHILENOT ", "WHILELOOP ", "FOR ", "FOREACH "},
                            {"WEND", "UNTIL", "ENDFOR", "ENDWHILE"},
                            {"WEND", "UNTIL", "ENDFOR", "ENDWHILE"}, false, Err::EndwhileMissing};
const TBlockScan kProcScan{{"PROC ", "SUBPROC ", "ERRORPROC", "SUBCLASSPROC"}, {"ENDPROC"},
                           {"ENDPROC"}, false, Err::EndprocMissing};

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

uint32_t Scan(const TBlockScan& scan, int32_t line) {
  int nesting = 0;
  for (int32_t i = line + 1; i <= LineCount; ++i) {
    const std::string head = LineHead(ProgramLines[i]);
    if (AnyPrefix(head, scan.Openers)) {
      ++nesting;
    } else if (nesting > 0) {
      if (AnyPrefix(head, scan.Closers)) --nesting;
    } else if (AnyPrefix(head, scan.Ends)) {
      return static_cast<uint32_t>(scan.TargetBefore ? i - 1 : i);
    }
  }
  CompileError(scan.Error, "");
}

const TBlockScan* ScanOf(const std::string& keyword) {
  if (keyword == "IF" || keyword == "IFNOT" || keyword == "ELSEIF") return &kIfScan;
  if (keyword == "ELSE") return &kElseScan;
  if (keyword == "CASEOF") return &kCaseOfScan;
  if (keyword == "OTHERWISE") return &kOtherwiseScan;
  if (keyword == "WHILE" || keyword == "WHILENOT" || keyword == "WHILELOOP") return &kWhileScan;
  if (keyword == "FOR" || keyword == "FOREACH") return &kForScan;
  if (keyword == "BREAK") return &kBreakScan;
  if (keyword == "PROC" || keyword == "SUBPROC" || keyword == "ERRORPROC" ||
      keyword == "SUBCLASSPROC")
    return &kProcScan;
  return nullptr;
}

}  // namespace

uint32_t FindBlockTarget(const std::string& keyword, int32_t line) {
  const TBlockScan* scan = ScanOf(keyword);
  return scan ? Scan(*scan, line) : 0;
}

}  // namespace Compiler
