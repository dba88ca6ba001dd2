// The forward scan that finds a block's partner statement: the following
// program lines are compared by their first word, nested blocks are counted,
// and the partner found is left to run next.
#pragma once
#include <cstdint>

#include "core/codes/block_scans.h"

// The words and their roles come from the code list (IF_SCAN and its kin,
// core/codes/block_scans.h). A word that ends in a blank matches a line
// beginning with it; any other word matches only when the line ends after it
// or a character follows that cannot continue a name (ELSEVAL% = 1 is no
// ELSE).

// What runs after the partner is found: the partner itself (the block
// statements, which test their own conditions) or the line after it (loop
// ends and the ENDPROC of a procedure passed over).
enum class ScanStop : uint8_t { RunPartner, AfterPartner };

// Scans from the line after CurrentLine on, testing each line's words in the
// table's order (ASCII case ignored, leading blanks skipped). When the
// partner is found, CurrentLine is set to the line before it (RunPartner) or
// to its line (AfterPartner) and true is returned; when the lines run out,
// missingError is raised, CurrentLine stays at the last line, and false is
// returned.
bool ForwardScan(const TScanWord* words, int count, int32_t missingError, ScanStop stop);

template <int N>
bool ForwardScan(const TScanWord (&words)[N], int32_t missingError,
                 ScanStop stop = ScanStop::RunPartner) {
  return ForwardScan(words, N, missingError, stop);
}

// A scan that found its partner remembers it by the line it started after,
// and the same scan from there later takes it without reading the lines
// again. Forgets them all: a run calls it at its start, since program lines
// change only between runs.
void ForgetBlockScans();

// Whether the program line begins with the word by the rule above.
bool LineBeginsWithWord(const char* line, const char* word);
