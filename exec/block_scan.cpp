// The forward scan for partner statements.
#include "exec/block_scan.h"

#include "core/error_reporting.h"
#include "core/program_lines.h"
#include "core/error_context.h"
#include "exec/control_state.h"

namespace {

// Characters that continue a name or label after a word: letters, digits,
// "_", the type characters, "." and ":", and every byte above 127.
bool ContinuesName(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '_' || c == '$' || c == '%' || c == '&' || c == '!' || c == '#' || c == '.' ||
         c == ':' || c >= 0x80;
}

}  // namespace

bool LineBeginsWithWord(const char* line, const char* word) {
  while (*line != 0 && static_cast<unsigned char>(*line) <= ' ') ++line;
  const char* w = word;
  for (; *w != 0; ++w, ++line) {
    char c = *line;
    if (c >= 'a' && c <= 'z') c = char(c - 32);
    if (c != *w) return false;
  }
  if (w[-1] == ' ') return true;
  return *line == 0 || !ContinuesName(static_cast<unsigned char>(*line));
}

bool ForwardScan(const TScanWord* words, int count, int32_t missingError, ScanStop stop) {
  BlockScanDepth = 0;
  while (CurrentLine < LineCount) {
    ++CurrentLine;
    const char* line = ProgramLines[size_t(CurrentLine)].c_str();
    for (int i = 0; i < count; ++i) {
      if (!LineBeginsWithWord(line, words[i].Word)) continue;
      switch (words[i].Role) {
        case ScanRole::Open:
          ++BlockScanDepth;
          break;
        case ScanRole::Close:
          if (BlockScanDepth == 0) {
            if (stop == ScanStop::RunPartner) --CurrentLine;
            return true;
          }
          --BlockScanDepth;
          break;
        case ScanRole::Partner:
          if (BlockScanDepth == 0) {
            if (stop == ScanStop::RunPartner) --CurrentLine;
            return true;
          }
          break;
      }
      break;  // a line holds one first word
    }
  }
  RaiseError(missingError, "");
  return false;
}
