// One open dBase III table: the header and field descriptors of its .DBF
// file, one record in a buffer, moves through the records, fields read and
// written by name or number, appends, deletion marks, and the memo file
// beside it. Every failure is recorded as the pending dBase error.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/dbase/buffered_file.h"
#include "services/dbase/ndx_index.h"

struct DbfField {
  std::string Name;     // without trailing blanks
  char Type = 'C';      // C, N, L, D or M
  int32_t Offset = 0;   // in the record; the first field starts at 1
  int32_t Length = 0;
  int32_t Decimals = 0;
};

struct DbfLastField {
  char Type = ' ';
  int32_t Decimals = 0, Length = 0, Number = 0;
  std::string Name;
};

// Record move codes of GoRecord and MoveRecord.
enum : int32_t { GoLast = -4, GoFirst = -3, GoPrevious = -2, GoNext = -1 };

constexpr int32_t DbfHeaderSize = 32;
constexpr int32_t DbfMaxFields = 1024;
constexpr int32_t DbfMaxFieldOffset = 16000;
constexpr int32_t DbfMaxIndexes = 16;

class DbfTable {
 public:
  enum State { Closed = 0, Open = 1, Modified = 2 };

  // Reads header and descriptors of the table (".DBF" added when the name has
  // no extension); the result stays closed and, on failure, unusable (Ok()).
  explicit DbfTable(const std::string& name);
  ~DbfTable();
  DbfTable(const DbfTable&) = delete;
  DbfTable& operator=(const DbfTable&) = delete;

  bool Ok() const { return ok_; }
  void OpenTableFiles();
  // Writes the header of a modified table, closes its files; state closed.
  void CloseTable();
  void WriteTableHeader();

  void GoRecord(int32_t code);
  void MoveRecord(int32_t code);
  void WriteRecord(int32_t n);
  void AppendRecord() { WriteRecord(0); }
  void BlankRecord();
  void MarkDeleted();
  void Undelete();

  int32_t FindField(const std::string& name);
  // FindField without touching the last-field information.
  int32_t FieldNumber(const std::string& name) const;
  std::string GetFieldByNumber(int32_t n);
  std::string GetFieldByName(const std::string& name);
  void PutFieldByNumber(int32_t n, const std::string& text);
  void PutFieldByName(const std::string& name, const std::string& text);
  double GetNumberField(int32_t n);
  void PutNumberField(int32_t n, double value);
  void SetMemoWidth(int32_t width) { memoWidth_ = width > 255 ? 255 : width; }

  // Indexes: the first open one controls the order of record moves; every
  // open one follows each record write.
  void OpenIndexList(const std::string& names);
  void CloseIndexes();
  // Creates the index file name + ".NDX" over expression and fills it from
  // every record; it becomes the only and controlling index.
  void CreateIndex(const std::string& expression, const std::string& name);
  // Removes the records marked deleted and their memos. The packed table and
  // memo file are written beside the old ones and take their places by
  // rename only when complete; the open indexes are then rebuilt.
  void PackTable();
  // Searches the controlling index; a found key reads its record.
  bool FindKey(const std::string& text);
  bool IndexActive() const { return indexActive_; }
  int32_t IndexCount() const { return static_cast<int32_t>(indexes_.size()); }
  NdxIndex& Index(int32_t slot) { return *indexes_[static_cast<size_t>(slot - 1)]; }
  bool Found() const { return found_; }

  const std::string& FileName() const { return fileName_; }
  const std::string& MemoFileName() const { return memoFileName_; }
  State TableState() const { return state_; }
  uint8_t Version() const { return header_[0]; }
  bool HasMemo() const { return hasMemo_; }
  int32_t RecordCount() const { return recordCount_; }
  int32_t HeaderLength() const { return headerLength_; }
  int32_t RecordLength() const { return recordLength_; }
  int32_t FieldCount() const { return static_cast<int32_t>(fields_.size()); }
  const DbfField& Field(int32_t n) const { return fields_[static_cast<size_t>(n - 1)]; }
  const std::string& LastUpdate() const { return lastUpdate_; }
  const std::string& LastUpdate4() const { return lastUpdate4_; }
  int32_t CurrentRecord() const { return current_; }
  bool Deleted() const { return deleted_; }
  bool AtEnd() const { return atEnd_; }
  const DbfLastField& LastField() const { return last_; }
  int32_t MemoWidth() const { return memoWidth_; }
  std::vector<uint8_t>& Record() { return record_; }
  BufferedFile& MemoFile() { return memo_; }
  BufferedFile& TableFile() { return file_; }

  // Working values of the memo routines.
  int32_t MemoStart = 0, MemoBlocks = 0, MemoResult = 0;

 private:
  bool ReadRecordAt(int32_t n);
  // GoRecord (read) and MoveRecord (no read).
  void Move(int32_t code, bool read);
  void SetLastField(int32_t n);
  void ClearLastField();
  // Resolves a move code to a record number, through the controlling index
  // while one is active; 0 when the move ends at the end or finds nothing.
  int32_t ResolveMove(int32_t code);
  void RecordNotFound(int32_t n);
  // Stands the index on record n (1 to the record count) by the key that
  // record holds, read beside the record buffer; false when n is not in it.
  bool PositionIndex(NdxIndex& index, int32_t n);

  bool ok_ = false;
  std::string fileName_, memoFileName_;
  BufferedFile file_, memo_;
  std::array<uint8_t, DbfHeaderSize> header_{};
  bool hasMemo_ = false;
  State state_ = Closed;
  std::string lastUpdate_, lastUpdate4_;
  int32_t recordCount_ = 0, headerLength_ = 0, recordLength_ = 0;
  std::vector<DbfField> fields_;
  std::vector<uint8_t> record_;
  int32_t current_ = 0;
  bool deleted_ = false, atEnd_ = false;
  DbfLastField last_;
  int32_t memoWidth_ = 80;
  std::vector<std::unique_ptr<NdxIndex>> indexes_;
  bool indexActive_ = false, found_ = false;
};

// The table name with ".DBF" appended when it has no extension, and the
// name with its extension replaced by newExtension.
std::string DbfWithDefaultExtension(const std::string& name);
std::string DbfReplaceExtension(const std::string& name, const std::string& newExtension);
// Today's date as the header's year - 1900, month and day bytes.
void DbfToday(uint8_t* yearMonthDay);
