// Memo fields: the texts kept in the table's .DBT file in blocks of 512
// bytes, read with word wrapping at the memo width and written back in place
// or at the end of the file.
#pragma once
#include <string>

#include "services/dbase/memo_lines.h"

class DbfTable;
struct BufferedFile;

constexpr int32_t MemoBlockSize = 512;

// Rewrites block 0 of a memo file: its next free block is the file's size in
// whole blocks.
void WriteMemoNextFree(BufferedFile& memo);

// Sets the table's memo start block, block count and result from the field
// text (the start block as a number; blank or not a number is no memo).
void MeasureMemo(DbfTable& table, const std::string& fieldText);
// Reads the memo into lines, wrapped at the table's memo width.
void ReadMemo(DbfTable& table, const std::string& fieldText, MemoLines& lines);
// Writes lines as the memo last measured with MeasureMemo; returns the new
// field text (the start block right-aligned in ten characters).
std::string WriteMemo(DbfTable& table, const MemoLines& lines);
