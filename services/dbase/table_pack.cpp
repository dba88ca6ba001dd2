// Packing a table: the live records and their memos are written to new files
// beside the table, which replace the old files by rename once complete
// (under the names the old files have on disk), so a failure at any step
// leaves the old table and memo file as they were.
#include <windows.h>

#include <cstring>
#include <utility>

#include "services/dbase/db_error.h"
#include "services/dbase/dbf_table.h"
#include "services/dbase/memo_fields.h"
#include "services/dbase/ndx_keys.h"

namespace {

using Block = MemoBlock;

// Copies the memo from block start of the old file to the end of the new
// one, up to its end marker, which the copy doubles as every memo written
// ends (the bytes after it zero); returns its new start block, 0 when a
// block is missing.
int32_t CopyMemo(BufferedFile& from, BufferedFile& to, int32_t start) {
  const int64_t newStart = BufFileSize(to);
  Block block;
  for (int32_t n = start;; ++n) {
    const int32_t got = ReadMemoBlock(from, n, block);
    if (got == 0) return 0;
    auto* end = static_cast<uint8_t*>(std::memchr(block.data(), MemoEndMarker, static_cast<size_t>(got)));
    if (!end) {
      if (BufWrite(to, -1, block.data(), 1) != 1) return 0;
      continue;
    }
    const size_t at = static_cast<size_t>(end - block.data());
    std::memset(end + 1, 0, block.size() - at - 1);
    Block tail{};
    if (at + 1 < block.size()) block[at + 1] = MemoEndMarker;
    else tail[0] = MemoEndMarker;
    if (BufWrite(to, -1, block.data(), 1) != 1) return 0;
    if (at + 1 == block.size() && BufWrite(to, -1, tail.data(), 1) != 1) return 0;
    return static_cast<int32_t>(newStart);
  }
}

// The name the file has in its folder, with its letters as the folder holds
// them (a table another program made as "m.dbf" is opened as "m.DBF"), in
// the folder the given path names; the path itself when no file is found.
// The packed files take these names, so the table keeps its files' names.
std::string NameOnDisk(const std::string& path) {
  if (path.find_first_of("*?") != std::string::npos) return path;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return path;
  FindClose(search);
  const size_t slash = path.find_last_of("\\/:");
  return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + found.cFileName;
}

// Moves each file to its new name; on a failure the moves done are undone.
bool MoveAll(const std::vector<std::pair<std::string, std::string>>& moves) {
  for (size_t i = 0; i < moves.size(); ++i) {
    if (MoveFileExA(moves[i].first.c_str(), moves[i].second.c_str(), MOVEFILE_REPLACE_EXISTING))
      continue;
    DbRecordError(static_cast<int32_t>(GetLastError()), moves[i].first + " (Rename)");
    while (i-- > 0) MoveFileExA(moves[i].second.c_str(), moves[i].first.c_str(), MOVEFILE_REPLACE_EXISTING);
    return false;
  }
  return true;
}

}  // namespace

void DbfTable::PackTable() {
  if (state_ == Closed) return;
  std::vector<std::pair<std::string, std::string>> rebuild;  // index names and expressions
  for (auto& index : indexes_)
    rebuild.push_back({index->FileName().substr(0, index->FileName().size() - 4), index->Expression()});
  CloseIndexes();

  const std::string newTable = DbfReplaceExtension(fileName_, ".DB$");
  const std::string newMemo = DbfReplaceExtension(fileName_, ".DT$");
  BufferedFile table, memo;
  BufOpenFile(table, newTable, TableBufferSize);
  bool ok = BufRewrite(table, 1);
  std::vector<uint8_t> head(static_cast<size_t>(headerLength_));
  ok = ok && BufRead(file_, 0, head.data(), headerLength_) == headerLength_ &&
       BufWrite(table, 0, head.data(), headerLength_) == headerLength_;
  if (ok && hasMemo_) {
    BufOpenFile(memo, newMemo, MemoBufferSize);
    const Block first{1};
    ok = BufRewrite(memo, MemoBlockSize) && BufWrite(memo, 0, first.data(), 1) == 1;
  }
  int32_t kept = 0;
  for (int32_t r = 1; ok && r <= recordCount_; ++r) {
    if (!ReadRecordAt(r)) {
      RecordNotFound(r);
      ok = false;
      break;
    }
    if (deleted_) continue;
    for (int32_t n = 1; ok && hasMemo_ && n <= FieldCount(); ++n) {
      if (Field(n).Type != 'M') continue;
      const int32_t start = static_cast<int32_t>(GetNumberField(n));
      if (start <= 0) continue;
      const int32_t moved = CopyMemo(memo_, memo, start);
      ok = moved > 0;
      PutNumberField(n, moved);
    }
    const int64_t at = int64_t{headerLength_} + int64_t{kept} * recordLength_;
    ok = ok && BufWrite(table, at, record_.data(), recordLength_) == recordLength_;
    ++kept;
  }
  if (ok) {
    const uint8_t eof = 0x1A;
    ok = BufWrite(table, int64_t{headerLength_} + int64_t{kept} * recordLength_, &eof, 1) == 1;
    DbfToday(&header_[1]);
    for (int i = 0; i < 4; ++i) header_[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(kept) >> (8 * i));
    ok = ok && BufWrite(table, 0, header_.data(), 8) == 8;
    if (hasMemo_) WriteMemoNextFree(memo);
  }
  BufCloseFile(table);
  BufCloseFile(memo);
  if (ok) {
    BufCloseFile(file_);
    if (hasMemo_) BufCloseFile(memo_);
    const std::string tableOnDisk = NameOnDisk(fileName_);
    const std::string memoOnDisk = hasMemo_ ? NameOnDisk(memoFileName_) : std::string();
    std::vector<std::pair<std::string, std::string>> moves;
    if (hasMemo_) moves.push_back({newMemo, memoOnDisk});
    moves.push_back({newTable, tableOnDisk});
    // The old files step aside first, so that both new ones take their
    // places or neither does.
    const std::string oldTable = DbfReplaceExtension(fileName_, ".DB~");
    const std::string oldMemo = DbfReplaceExtension(fileName_, ".DT~");
    std::vector<std::pair<std::string, std::string>> aside = {{tableOnDisk, oldTable}};
    if (hasMemo_) aside.push_back({memoOnDisk, oldMemo});
    ok = MoveAll(aside);
    if (ok && !MoveAll(moves)) {
      MoveAll({{oldTable, tableOnDisk}});
      if (hasMemo_) MoveAll({{oldMemo, memoOnDisk}});
      ok = false;
    }
    if (ok) {
      DeleteFileA(oldTable.c_str());
      if (hasMemo_) DeleteFileA(oldMemo.c_str());
      recordCount_ = kept;
      state_ = Modified;
    }
    BufOpenFile(file_, fileName_, TableBufferSize);
    BufReset(file_, 1);
    if (hasMemo_) {
      BufOpenFile(memo_, memoFileName_, MemoBufferSize);
      BufReset(memo_, MemoBlockSize);
    }
  }
  if (!ok) {
    DeleteFileA(newTable.c_str());
    DeleteFileA(newMemo.c_str());
  }
  current_ = 0;
  BlankRecord();
  // Every index that was open is made again over the packed records.
  for (const auto& [name, expression] : rebuild) {
    char type = 'C';
    int32_t length = 0;
    KeyTypeAndLength(*this, expression, type, length);
    if (length == 0) continue;
    auto index = std::make_unique<NdxIndex>(name, type, length, expression);
    if (!index->Ok()) continue;
    indexes_.push_back(std::move(index));
  }
  for (GoRecord(GoFirst); !atEnd_ && recordCount_ > 0; GoRecord(GoNext))
    for (auto& index : indexes_) index->UpdateIndexKey(BuildKey(*this, index->Expression()), current_, -1);
  indexActive_ = !indexes_.empty();
  if (indexActive_) GoRecord(GoFirst);
}
