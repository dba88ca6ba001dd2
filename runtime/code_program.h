// The compiled program as the runtime holds it: the file it came from,
// whether its lines are kept scrambled, where its code ended in the file,
// and the one way every part of the runtime reads a program line.
#pragma once
#include <cstdint>
#include <string>

// The compiled-code file, or the runtime's own executable for a linked
// program.
extern std::string ProgramFileName;
// The lines in ProgramLines are held scrambled with the line key.
extern bool CodeScrambled;
// File position just after the last line record read.
extern int32_t CodeEndPosition;

// The bytes of program line `line`, unscrambled when the file was scrambled.
// A line index outside 1..LineCount (only a damaged file names one) stops
// the program with the damaged-file box. The text stays valid until the
// program lines change.
const std::string& FetchProgramLine(int32_t line);

// Unscrambles every line of a scrambled program once, after ProgramLines
// was filled; the executor then reads the plain lines without copying. The
// index of head lines is made afresh.
void DecodeProgramLines();

// Whether a line index names a line of the loaded program.
bool IsProgramLine(int64_t line);

// The damaged-file box ("Programmdatei fehlerhaft!", caption "T O L M A R")
// and the end of the process with exit code 1.
[[noreturn]] void StopDamagedProgram();

// Shows a loader box (no owner, error icon) and ends the process with the
// exit code. Replaceable so tests can see the stop instead.
using LoaderStopFn = void (*)(const std::string& text, const std::string& caption, int exitCode);
extern LoaderStopFn LoaderStop;
[[noreturn]] void StopLoader(const std::string& text, const std::string& caption, int exitCode);
