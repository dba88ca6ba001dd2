// INPUT's reading of one line, shared with the branch for structure members.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/values.h"

// A line read from a file for a number keeps at most this many characters
// (the rest of the line is skipped); a text takes the whole line.
constexpr size_t NumberLineLength = 32767;

// A line read by INPUT as an integer and as a float, by the integer and
// float reading rules.
int32_t LineAsInt(const std::string& line);
double LineAsFloat(const std::string& line);

// Reads one line without its line end: from numbered file `file` (1..99),
// whole or at most maxLength characters of it, or typed into the main text
// window when file is 0, whole. A failed read, or an I/O result left pending
// by an earlier file operation, is cleared and raised as error 300 "Datei
// kann nicht gelesen werden: "; a line too long for the memory is error 219.
// False then. A line read is kept, with its integer and float readings, for
// $INPUT, %INPUT, &INPUT and !INPUT (a failed read keeps the last one).
bool ReadInputLine(int32_t file, std::string& line, size_t maxLength = std::string::npos);

// INPUT into a member of a memory area (area.member, array[i].member): the
// upper-cased reference and the file number (0 for the window).
void InputIntoMember(const TParStack& params, const std::string& upperRef, int32_t file);

// What the last INPUT read ($INPUT, %INPUT, &INPUT, !INPUT).
extern std::string LastInputText;
extern int32_t LastInputInt, LastInputLong;
extern double LastInputFloat;
