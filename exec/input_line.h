// INPUT's line: one whole line read from a numbered file or typed into the
// main text window, kept as the last INPUT's line with its readings ($INPUT,
// %INPUT, &INPUT, !INPUT), and what a target of each type takes of it.
// Every INPUT target reads and stores its line through these functions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/arrays.h"
#include "core/structures.h"
#include "core/variable_text.h"
#include "core/variables.h"

// The last line INPUT read, whole, and its readings by the integer and
// float rules. A text target shares the line's characters with it (a long
// line is held once), and the next INPUT that reads a line lets it go.
extern TVarText LastInputLine;
extern int32_t LastInputInt, LastInputLong;
extern double LastInputFloat;

// Whether a variable or element of this type takes a line: a text, a float
// or an integer. Wide strings and memory areas take none and read none.
bool TakesInputLine(char type);

// Reads one whole line without its line end: from numbered file `file`
// (1..99), or typed into the main text window when file is 0. The line
// becomes the last INPUT's line, with its readings. A failed read, or an
// I/O result left pending by an earlier file operation, is cleared and
// raised as error 300 "Datei kann nicht gelesen werden: "; a line too long
// for the memory is error 219. False then, and the last line stays as it
// was.
bool ReadInputLine(int32_t file);

// Stores the last line into a simple variable's cell or an array element of
// type `type` (one TakesInputLine accepts): a text shares the line, a float
// takes its float reading, an integer its integer reading. A text that
// must be copied (the shortcuts off, or its address held by the program)
// may throw std::bad_alloc.
void StoreInputLine(TValueCell& cell, char type);
void StoreInputLine(TArrStorage& storage, size_t pos, char type);
// A text (a hash value's) becomes the last line, shared; may throw as above.
void StoreInputText(TVarText& text);

// The bytes a structure member takes of the last line, written at its
// offset: a float its 8 bytes, a text member of n characters at most n bytes
// of the line and a zero byte, "%" the low 16 bits of the integer reading,
// "&" all 32. Empty for a member of another type, which takes nothing.
std::string InputMemberBytes(const TStruktVar& member);
