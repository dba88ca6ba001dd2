// Reading and writing memo texts in the table's memo file.
#include "services/dbase/memo_fields.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "services/dbase/db_error.h"
#include "services/dbase/db_text.h"
#include "services/dbase/dbf_table.h"

namespace {

constexpr uint8_t EndMarker = MemoEndMarker;
constexpr uint8_t SoftBreak = 0x8D;

using Block = MemoBlock;

int32_t StartBlock(const std::string& fieldText) {
  int64_t start = 0;
  if (!DbParseWhole(fieldText, start) || start < 1 || start > INT32_MAX) return 0;
  return static_cast<int32_t>(start);
}

// Walks the memo's blocks, handing each to visit until one holds the end
// marker; sets the block count and result. False when a block is missing
// (a memo that runs into the end of a damaged file).
template <typename Visit>
bool WalkMemo(DbfTable& table, Visit visit) {
  Block block;
  table.MemoBlocks = 0;
  table.MemoResult = 0;
  for (int32_t number = table.MemoStart;; ++number) {
    const int32_t got = ReadMemoBlock(table.MemoFile(), number, block);
    if (got == 0) return false;
    ++table.MemoBlocks;
    const void* end = std::memchr(block.data(), EndMarker, static_cast<size_t>(got));
    const size_t used = end ? static_cast<const uint8_t*>(end) - block.data() + 1
                            : static_cast<size_t>(got);
    visit(block.data(), used);
    if (end) {
      table.MemoResult = table.MemoBlocks + static_cast<int32_t>(used);
      return true;
    }
  }
}

// Moves a line that grew past the width to the list: it breaks after the
// last blank or hyphen, else after width characters.
void WrapLine(std::string& line, int32_t width, MemoLines& lines) {
  if (static_cast<int32_t>(line.size()) <= width) return;
  const size_t k = line.find_last_of(" -");
  const size_t cut = k == std::string::npos ? static_cast<size_t>(width) : k + 1;
  lines.Add(line.substr(0, cut));
  line.erase(0, cut);
}

}  // namespace

int32_t ReadMemoBlock(BufferedFile& memo, int32_t number, MemoBlock& block) {
  block.fill(0);
  const int64_t left = BufFileBytes(memo) - int64_t{number} * MemoBlockSize;
  if (number >= 0 && left >= MemoBlockSize && BufRead(memo, number, block.data(), 1) == 1)
    return MemoBlockSize;
  // A short read leaves the bytes it read in the block.
  if (number >= 0 && left > 0 && left < MemoBlockSize) {
    BufRead(memo, number, block.data(), 1);
    return static_cast<int32_t>(left);
  }
  DbRecordError(100, "Dbt_Get");
  return 0;
}

int64_t MemoFileBlocks(BufferedFile& memo) {
  const int64_t bytes = BufFileBytes(memo);
  return bytes < 0 ? -1 : (bytes + MemoBlockSize - 1) / MemoBlockSize;
}

void WriteMemoNextFree(BufferedFile& memo) {
  Block header{};
  const int64_t next = MemoFileBlocks(memo);
  for (int i = 0; i < 4; ++i) header[static_cast<size_t>(i)] = static_cast<uint8_t>(next >> (8 * i));
  BufWrite(memo, 0, header.data(), 1);
}

void MeasureMemo(DbfTable& table, const std::string& fieldText) {
  table.MemoStart = StartBlock(fieldText);
  table.MemoBlocks = 0;
  table.MemoResult = 0;
  if (table.MemoStart == 0) return;
  WalkMemo(table, [](const uint8_t*, size_t) {});
}

void ReadMemo(DbfTable& table, const std::string& fieldText, MemoLines& lines) {
  lines.Clear();
  table.MemoStart = StartBlock(fieldText);
  table.MemoBlocks = 0;
  table.MemoResult = 0;
  if (table.MemoStart == 0) return;
  const int32_t width = table.MemoWidth() < 1 ? 1 : table.MemoWidth();
  std::string line;
  WalkMemo(table, [&](const uint8_t* bytes, size_t used) {
    for (size_t i = 0; i < used; ++i) {
      const uint8_t c = bytes[i];
      if (c == 0x0A) continue;
      if (c == 0x0D || c == EndMarker) {
        lines.Add(line);
        line.clear();
        continue;
      }
      if (c == SoftBreak) {
        if (!line.empty() && line.back() != ' ' && line.back() != '-') line += ' ';
      } else {
        line += static_cast<char>(c);
      }
      WrapLine(line, width, lines);
    }
  });
}

std::string WriteMemo(DbfTable& table, const MemoLines& lines) {
  BufferedFile& memo = table.MemoFile();
  std::vector<uint8_t> text;
  for (int32_t i = 0; i < lines.Count(); ++i) {
    const std::string line = lines.Get(i).substr(0, 255);
    text.insert(text.end(), line.begin(), line.end());
    text.push_back(0x0D);
    text.push_back(0x0A);
  }
  text.push_back(EndMarker);
  text.push_back(EndMarker);
  const int32_t needed = static_cast<int32_t>((text.size() + MemoBlockSize - 1) / MemoBlockSize);
  text.resize(static_cast<size_t>(needed) * MemoBlockSize, 0);

  // In place only over the memo's own blocks; a field without a memo, or a
  // header block that names no free block, appends at the end of the file,
  // so block 0 is never overwritten.
  int32_t start = table.MemoStart;
  if (start < 1 || table.MemoBlocks < needed) {
    Block header{};
    int64_t next = 0;
    if (BufRead(memo, 0, header.data(), 1) == 1)
      next = header[0] | header[1] << 8 | header[2] << 16 | int64_t{header[3]} << 24;
    const int64_t size = MemoFileBlocks(memo);
    if (next < 1 || next > size + 1) next = size < 1 ? 1 : size;
    start = static_cast<int32_t>(next);
  }
  table.MemoStart = start;
  table.MemoBlocks = needed;
  BufWrite(memo, start, text.data(), needed);
  WriteMemoNextFree(memo);
  return DbFormatNumber(start, 10, 0);
}
