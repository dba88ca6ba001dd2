// The forward scan for partner statements, and the partners it found.
#include "exec/block_scan.h"

#include <vector>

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

// A partner found before, by the line the scan started after: the scan's
// words and the line where it stopped, with what tells the lines are still
// those it read (their count and where the texts of the first and the last
// line lie). Program lines do not change while a program runs; a run
// forgets all of these at its start (ForgetBlockScans).
struct TFoundPartner {
  const TScanWord* Words = nullptr;
  int32_t Partner = 0;
  int32_t Lines = 0;
  const char* FromText = nullptr;
  const char* PartnerText = nullptr;
};

std::vector<TFoundPartner> FoundPartners;

const TFoundPartner* KnownPartner(const TScanWord* words, int32_t from) {
  if (size_t(from) >= FoundPartners.size()) return nullptr;
  const TFoundPartner& f = FoundPartners[size_t(from)];
  if (f.Words != words || f.Lines != LineCount || f.Partner > LineCount ||
      f.FromText != ProgramLines[size_t(from)].c_str() ||
      f.PartnerText != ProgramLines[size_t(f.Partner)].c_str())
    return nullptr;
  return &f;
}

void RememberPartner(const TScanWord* words, int32_t from, int32_t partner) {
  if (FoundPartners.size() <= size_t(from)) FoundPartners.resize(size_t(from) + 1);
  FoundPartners[size_t(from)] = TFoundPartner{words, partner, LineCount,
                                              ProgramLines[size_t(from)].c_str(),
                                              ProgramLines[size_t(partner)].c_str()};
}

}  // namespace

void ForgetBlockScans() { FoundPartners.clear(); }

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
  const int32_t from = CurrentLine;
  if (from >= 0) {
    if (const TFoundPartner* known = KnownPartner(words, from)) {
      CurrentLine = known->Partner - (stop == ScanStop::RunPartner ? 1 : 0);
      return true;
    }
  }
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
            if (from >= 0) RememberPartner(words, from, CurrentLine);
            if (stop == ScanStop::RunPartner) --CurrentLine;
            return true;
          }
          --BlockScanDepth;
          break;
        case ScanRole::Partner:
          if (BlockScanDepth == 0) {
            if (from >= 0) RememberPartner(words, from, CurrentLine);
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
