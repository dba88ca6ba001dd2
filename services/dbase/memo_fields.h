// Memo fields: the texts kept in the table's .DBT file in blocks of 512
// bytes, read with word wrapping at the memo width and written back in place
// or at the end of the file. Each memo written ends with two end markers
// 0x1A, as dBase III writes them; reading stops at the first. Other dBase
// programs end the file right after the last memo's markers, so its last
// block may be shorter than 512 bytes.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "services/dbase/memo_lines.h"

class DbfTable;
struct BufferedFile;

constexpr int32_t MemoBlockSize = 512;
constexpr uint8_t MemoEndMarker = 0x1A;

using MemoBlock = std::array<uint8_t, MemoBlockSize>;

// Reads block number of a memo file into block: a last block that the file
// ends inside is read as far as it goes and the rest is zero. Returns the
// bytes read; 0, recorded as error 100 "Dbt_Get", for a block beyond the end.
int32_t ReadMemoBlock(BufferedFile& memo, int32_t number, MemoBlock& block);
// The memo file's size in blocks, a short last block counted whole: the
// first block after every memo in it.
int64_t MemoFileBlocks(BufferedFile& memo);
// Rewrites block 0 of a memo file: its next free block is the file's size in
// blocks (MemoFileBlocks).
void WriteMemoNextFree(BufferedFile& memo);

// Sets the table's memo start block, block count and result from the field
// text (the start block as a number; blank or not a number is no memo).
void MeasureMemo(DbfTable& table, const std::string& fieldText);
// Reads the memo into lines, wrapped at the table's memo width.
void ReadMemo(DbfTable& table, const std::string& fieldText, MemoLines& lines);
// Writes lines as the memo last measured with MeasureMemo; returns the new
// field text (the start block right-aligned in ten characters).
std::string WriteMemo(DbfTable& table, const MemoLines& lines);
