// The numbered files as statements and functions use them: reading a file-
// number argument ("#n", 1 to 99, error 210 outside), the slot of a number,
// and the text-file access of PRINT #n and INPUT #n. Failures of the file
// itself are left as the pending I/O result (io_result.h): while one is
// pending, writes and reads do nothing, and %IORESULT reads and clears it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "builtins/file_slots.h"
#include "builtins/io_result.h"
#include "core/values.h"

// Takes a file-number argument off the front of StatementArgs: a leading "#"
// is removed and the rest trimmed (not in compiled code), then the number is
// evaluated with the terminator. Outside 1..99: error 210 and the result 0.
int32_t ReadFileNumber(const TParStack& params, char terminator);
// The slot of a number 1..99 (the table must be allocated).
TVarDat& FileSlot(int32_t number);

// The slot's state letter: ' ', '*', 'W', 'R', 'A' or 'O'.
char FileSlotState(int32_t number);
// PRINT #n: writes text to the slot's text file (no line end), or a line end.
// A slot not open for writing records 103 or 105.
void WriteFileText(int32_t number, std::string_view text);
void WriteFileLineEnd(int32_t number);
// INPUT #n: reads one line without its line end, whole or at most maxLength
// characters of it (the rest of the line skipped); false when nothing was
// read (the pending result tells why).
bool ReadFileLine(int32_t number, std::string& line, size_t maxLength = std::string::npos);
// EOF(#n): the byte file's end for a slot opened with OPENRW, else the text
// file's.
bool FileAtEnd(int32_t number);

// A file-number-or-name argument (SETFATTR, ERASE, BLOCKWRITE, BLOCKREAD,
// GETFDATE$ ...): the "#" rule as above, then the value; a number 1..99 that
// is not a string means that slot's name (number set to it), anything else
// is a file name in its text form (number 0). No error 210 is raised.
std::string ReadFileNumberOrName(const TParStack& params, char terminator, int32_t& number);
