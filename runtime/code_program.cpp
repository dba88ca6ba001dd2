// The runtime's program state and its line fetch.
#include "runtime/code_program.h"
#include "runtime/prepared_code_lines.h"

#include <windows.h>

#include <cstdlib>

#include "core/compiled_code_file.h"
#include "core/error_reporting.h"
#include "core/head_lines.h"
#include "core/message_box.h"
#include "core/message_table.h"
#include "core/process_state.h"
#include "core/program_lines.h"

// Serves program lines as plain text, straight from ProgramLines or, for a scrambled program, from
// a decoded copy kept at the same indexes. CodeScrambled must be set and ProgramLines filled
// before DecodeProgramLines runs. A bad index ends in StopLoader, which does not return to its
// caller.
std::string ProgramFileName;
bool CodeScrambled = false;
int32_t CodeEndPosition = 0;

namespace {

void ShowLoaderBox(const std::string& text, const std::string& caption, int exitCode) {
  ShowMessageBox(nullptr, text, caption, MB_OK | MB_ICONERROR);
  ProgramExitCode = exitCode;
  ExitProcess(static_cast<UINT>(exitCode));
}

}  // namespace

LoaderStopFn LoaderStop = ShowLoaderBox;

void StopLoader(const std::string& text, const std::string& caption, int exitCode) {
  LoaderStop(text, caption, exitCode);
  // A replaced stop that returns must still not let the caller go on.
  std::abort();
}

void StopDamagedProgram() { StopLoader(GetMessageText(Err::ProgramFileDamaged), "T O L M A R", 1); }

// Index 0 is refused because the loader puts an empty placeholder there: with LineCount 3 the
// vector holds 4 entries and 1 to 3 pass. The size test keeps indexing in bounds should the two
// disagree.
bool IsProgramLine(int64_t line) {
  return line >= 1 && line <= LineCount && size_t(line) < ProgramLines.size();
}

namespace {

// The plain form of every line of a scrambled program.
Prog DecodedLines;

}  // namespace

void DecodeProgramLines() {
  ForgetPreparedCodeLines();
  NoteProgramLinesChanged();
  DecodedLines.clear();
  if (!CodeScrambled) return;
  DecodedLines.reserve(ProgramLines.size());
  for (const std::string& stored : ProgramLines)
    DecodedLines.push_back(FetchCodeLine(stored, true));
}

const std::string& FetchProgramLine(int32_t line) {
  if (!IsProgramLine(line)) StopDamagedProgram();
  if (!CodeScrambled) return ProgramLines[size_t(line)];
  // Only a differing size triggers decoding here; a line altered in place keeps its old decoded
  // text until DecodeProgramLines is called.
  if (DecodedLines.size() != ProgramLines.size()) DecodeProgramLines();
  return DecodedLines[size_t(line)];
}
