// The runtime's loader: choosing the compiled code (a file named on the
// command line, the program stored inside the runtime's own executable, or a
// file chosen in the open dialog), checking and reading it into
// ProgramLines, the start procedure with its arguments, the one executor run
// and the end of the process.
#pragma once
#include <cstdint>
#include <string>

#include "core/values.h"

// The program body; every path ends the process.
[[noreturn]] void LoadCodeProgram();

// Whether the file opens for reading and its first 11 bytes read as the
// header's blank and marker (a zero byte among them makes it false).
bool IsCodeFile(const std::string& name);

// File offset of the first occurrence of signature at or after startOffset,
// or -1 (also for an empty name or signature, or a file that cannot be read).
// The file is searched in blocks as runs of bytes up to a zero byte, so a
// signature never matches across a zero byte; an occurrence across a block
// border is found.
int32_t FindCodeSignature(const std::string& name, const std::string& signature,
                          int32_t startOffset);

// Reads the compiled code that begins at offset of the file's bytes into
// ProgramLines, LineCount, CodeScrambled, CodeEndPosition, ErrorProcLine and
// SubclassProcLine. A file that is no compiled code, of the wrong version,
// damaged (also a line target outside the program) or with a line that is
// too long ends in its loader box.
void ReadCodeProgram(const std::string& bytes, size_t offset);

// The head line of "PROC name" (the name compared upper-cased), or 0.
int32_t FindCodeStartProcedure(const std::string& name);
