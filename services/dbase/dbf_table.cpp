// Loading, moving through, reading and writing the records of a dBase table.
#include "services/dbase/dbf_table.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "services/dbase/db_error.h"
#include "services/dbase/db_text.h"
#include "services/dbase/ndx_keys.h"
#include "services/dbase/open_tables.h"

namespace {

// Keeps one dBase table in memory as header values, field list and a single record buffer, and
// moves records between that buffer and the file. The constructor checks the header and closes the
// file again; OpenTableFiles must follow before records are read or written. Moves resolve a code
// to a record number, through the first index when one is active, and field access then touches
// only the buffer. WriteRecord puts the buffer into the file, updates the open indexes and marks
// the table modified, which makes CloseTable write the header.
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
  // The top byte is widened to unsigned before the shift, so a value of 0x80 or more does not run
  // into the sign bit of int.
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

size_t NameStart(const std::string& name) {
  // Dots before this position belong to a directory: in "C:\data.old\kunden" the name starts at
  // 12, so it counts as having no extension and gets ".DBF".
  size_t slash = name.find_last_of("\\/:");
  return slash == std::string::npos ? 0 : slash + 1;
}

std::string TwoDigits(int value) {
  char out[8];
  std::snprintf(out, sizeof out, "%02d", value % 100);
  return out;
}

void NotDbase() { DbRecordError(157, "Keine dBase III-Datei"); }

}  // namespace

std::string DbfWithDefaultExtension(const std::string& name) {
  return name.find('.', NameStart(name)) == std::string::npos ? name + ".DBF" : name;
}

std::string DbfReplaceExtension(const std::string& name, const std::string& newExtension) {
  size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || dot < NameStart(name)) return name + newExtension;
  return name.substr(0, dot) + newExtension;
}

void DbfToday(uint8_t* yearMonthDay) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  yearMonthDay[0] = static_cast<uint8_t>(now.wYear - 1900);
  yearMonthDay[1] = static_cast<uint8_t>(now.wMonth);
  yearMonthDay[2] = static_cast<uint8_t>(now.wDay);
}

DbfTable::DbfTable(const std::string& name) : fileName_(DbfWithDefaultExtension(name)) {
  BufOpenFile(file_, fileName_, TableBufferSize);
  if (!BufReset(file_, 1)) return;
  const int64_t size = BufFileSize(file_);
  if (BufRead(file_, 0, header_.data(), DbfHeaderSize) != DbfHeaderSize ||
      (header_[0] != 3 && header_[0] != 0x83)) {
    BufCloseFile(file_);
    NotDbase();
    return;
  }
  hasMemo_ = header_[0] == 0x83;
  // The mask keeps the count from turning negative as int32_t; the size check further down uses
  // the full 32 bits.
  recordCount_ = static_cast<int32_t>(Le32(&header_[4]) & 0x7fffffff);
  headerLength_ = Le16(&header_[8]);
  recordLength_ = Le16(&header_[10]);
  int year = header_[1] + 1900;
  // The year byte may count from 1900 or hold just two digits: 126 gives 2026 directly, 26 gives
  // 1926 and is moved to 2026. Bytes up to 70 land in the 2000s.
  if (year <= 1970) year += 100;
  const std::string dayMonth = TwoDigits(header_[3]) + "." + TwoDigits(header_[2]) + ".";
  lastUpdate_ = dayMonth + TwoDigits(year);
  lastUpdate4_ = dayMonth + std::to_string(year);

  // A damaged header (too short, descriptors beyond the file, no room for
  // the deletion flag, a record length other than the fields', more records
  // than the file holds) refuses the table: appends would land far past
  // the file's end and every walk would run over records that are not there.
  int32_t fieldCount = headerLength_ >= 33 ? (headerLength_ - 33) / 32 : -1;
  // 33 is the 32-byte header plus one closing byte, so a header length of 129 means (129 - 33) /
  // 32 = 3 fields. From here on a failed check only clears sound, and one exit below closes the
  // file and reports the error.
  bool sound = fieldCount >= 0 && fieldCount <= DbfMaxFields && recordLength_ >= 1 &&
               headerLength_ <= size;
  std::vector<uint8_t> descriptors(sound ? static_cast<size_t>(fieldCount) * 32 : 0);
  if (sound && fieldCount > 0)
    sound = BufRead(file_, DbfHeaderSize, descriptors.data(), fieldCount * 32) == fieldCount * 32;
  // Byte 0 of a record is the deletion flag. Two fields of 10 and 8 bytes get offsets 1 and 11 and
  // end at 19, which must equal the record length.
  int32_t offset = 1;
  for (int32_t i = 0; sound && i < fieldCount; ++i) {
    const uint8_t* d = &descriptors[static_cast<size_t>(i) * 32];
    DbfField f;
    f.Name = DbTrimRight(DbFromZeroTerminated(d, 11));
    f.Type = static_cast<char>(d[11]);
    f.Length = d[16];
    f.Decimals = d[17];
    f.Offset = offset;
    offset += f.Length;
    sound = f.Offset <= DbfMaxFieldOffset && offset <= recordLength_;
    fields_.push_back(f);
  }
  sound = sound && offset == recordLength_ &&
          int64_t{headerLength_} + int64_t{Le32(&header_[4])} * recordLength_ <= size;
  BufCloseFile(file_);
  if (!sound) {
    // A refused table reports no fields, since FieldCount is the size of this list.
    fields_.clear();
    NotDbase();
    return;
  }
  record_.assign(static_cast<size_t>(recordLength_), ' ');
  if (hasMemo_) {
    memoFileName_ = DbfReplaceExtension(fileName_, ".DBT");
    BufOpenFile(memo_, memoFileName_, MemoBufferSize);
  }
  ok_ = true;
}

DbfTable::~DbfTable() { CloseTable(); }

// Does nothing for a refused or already open table. Afterwards no record is current and the buffer
// is blank, so a move has to come before fields are read.
void DbfTable::OpenTableFiles() {
  if (!ok_ || state_ != Closed) return;
  BufOpenFile(file_, fileName_, TableBufferSize);
  if (!BufReset(file_, 1)) return;
  if (hasMemo_) {
    BufOpenFile(memo_, memoFileName_, MemoBufferSize);
    BufReset(memo_, 512);
  }
  state_ = Open;
  current_ = 0;
  record_.assign(static_cast<size_t>(recordLength_), ' ');
  RegisterOpenTable(this);
}

void DbfTable::CloseTable() {
  if (state_ == Closed) return;
  // The header goes out while the file is still open; until then the file's record count lags
  // behind the appends.
  if (state_ == Modified) WriteTableHeader();
  BufCloseFile(file_);
  if (hasMemo_) BufCloseFile(memo_);
  CloseIndexes();
  state_ = Closed;
  UnregisterOpenTable(this);
}

void DbfTable::WriteTableHeader() {
  DbfToday(&header_[1]);
  const uint32_t count = static_cast<uint32_t>(recordCount_);
  for (int i = 0; i < 4; ++i) header_[4 + i] = static_cast<uint8_t>(count >> (8 * i));
  // Just the version, date and count bytes are rewritten; the lengths and field descriptors stay
  // as they are in the file.
  BufWrite(file_, 0, header_.data(), 8);
  const uint8_t eof = 0x1A;
  // The end mark follows the last record: with header length 129, record length 19 and 10 records
  // it lands at 129 + 190 = 319.
  BufWrite(file_, int64_t{headerLength_} + int64_t{recordLength_} * recordCount_, &eof, 1);
}

int32_t DbfTable::ResolveMove(int32_t code) {
  if (indexActive_) {
    NdxIndex& index = *indexes_.front();
    if (code < 0) {
      const int32_t n = index.SkipIndex(code);
      atEnd_ = index.AtEnd();
      return atEnd_ ? 0 : n;
    }
    // A direct move must also place the index, so that later steps continue from this record.
    // Numbers out of range are passed on for Move to report.
    if (code >= 1 && code <= recordCount_ && !PositionIndex(index, code)) return 0;
    return code;
  }
  switch (code) {
    case GoLast: return recordCount_;
    case GoFirst: return 1;
    case GoPrevious: return current_ > 1 ? current_ - 1 : 1;
    case GoNext:
      // Stepping past the last record stays on it and sets atEnd_, which makes Move return without
      // an error. GoPrevious on record 1 simply stays there.
      if (current_ + 1 > recordCount_) {
        current_ = recordCount_;
        atEnd_ = true;
        return 0;
      }
      return current_ + 1;
    default: return code;
  }
}

void DbfTable::RecordNotFound(int32_t n) {
  const std::string text = "Datensatz " + std::to_string(n) + " nicht in der Tabelle gefunden.";
  DbRecordError(100, text.substr(0, 80));
}

bool DbfTable::ReadRecordAt(int32_t n) {
  // Record numbers start at 1. current_ and deleted_ change only after a full read, so a failed
  // one leaves the position alone.
  const int64_t at = int64_t{headerLength_} + int64_t{n - 1} * recordLength_;
  if (BufRead(file_, at, record_.data(), recordLength_) != recordLength_) return false;
  current_ = n;
  deleted_ = record_[0] == '*';
  return true;
}

void DbfTable::GoRecord(int32_t code) { Move(code, true); }

// The record buffer is not read, so it keeps its bytes, and deleted_ is taken from those.
void DbfTable::MoveRecord(int32_t code) { Move(code, false); }

void DbfTable::Move(int32_t code, bool read) {
  // In an empty table every move ends at the end of the table, without an error.
  if (recordCount_ == 0) {
    atEnd_ = true;
    return;
  }
  atEnd_ = false;
  const int32_t n = ResolveMove(code);
  if (atEnd_ || (indexActive_ && n == 0 && code > 0)) return;
  if (n < 1 || n > recordCount_ || (read && !ReadRecordAt(n))) {
    RecordNotFound(n);
    // A header can count more records than the file holds: a step forward
    // onto a record that cannot be read reaches the end of the table, so a
    // loop that skips to the end finishes.
    if (code == GoNext) atEnd_ = true;
    return;
  }
  current_ = n;
  deleted_ = record_[0] == '*';
}

void DbfTable::WriteRecord(int32_t n) {
  if (state_ == Closed) return;
  const bool append = n <= 0 || n > recordCount_;
  // An append starts right behind the last record and so overwrites the old end mark, which
  // WriteTableHeader sets again.
  if (append) n = recordCount_ + 1;
  const int64_t at = int64_t{headerLength_} + int64_t{n - 1} * recordLength_;
  if (BufWrite(file_, at, record_.data(), recordLength_) != recordLength_) return;
  const int32_t requested = append ? 0 : n;
  // The count grows only after the whole record was written, so a failed append leaves it
  // unchanged.
  if (append) recordCount_ = n;
  current_ = n;
  state_ = Modified;
  // The indexes get 0 as the last argument for an append and the record number for a rewrite. The
  // key is built from the table in its new state.
  for (auto& index : indexes_) index->UpdateIndexKey(BuildKey(*this, index->Expression()), n, requested);
}

void DbfTable::BlankRecord() { std::memset(record_.data(), ' ', record_.size()); }

void DbfTable::MarkDeleted() {
  deleted_ = true;
  record_[0] = '*';
  // The whole buffer is written, so it must hold the current record, as after GoRecord. With no
  // current record, number 0 would append one.
  WriteRecord(current_);
}

void DbfTable::Undelete() {
  deleted_ = false;
  record_[0] = ' ';
  WriteRecord(current_);
}

void DbfTable::SetLastField(int32_t n) {
  const DbfField& f = Field(n);
  // The values follow the member order of DbfLastField: type, decimals, length, number, name.
  last_ = {f.Type, f.Decimals, f.Length, n, f.Name};
}

void DbfTable::ClearLastField() { last_ = DbfLastField{}; }

int32_t DbfTable::FieldNumber(const std::string& name) const {
  // Only the wanted name is upper-cased; field names are compared as the file holds them, and the
  // first match wins.
  const std::string wanted = DbTrimRight(DbUpper(name));
  for (int32_t n = 1; n <= FieldCount(); ++n)
    if (Field(n).Name == wanted) return n;
  return 0;
}

int32_t DbfTable::FindField(const std::string& name) {
  const int32_t n = FieldNumber(name);
  if (n > 0) {
    const DbfField& f = Field(n);
    // Number and name still belong to the field accessed before; GetFieldByNumber and
    // PutFieldByNumber set all five values.
    last_.Type = f.Type;
    last_.Decimals = f.Decimals;
    last_.Length = f.Length;
  }
  return n;
}

std::string DbfTable::GetFieldByNumber(int32_t n) {
  if (n < 1 || n > FieldCount()) {
    ClearLastField();
    DbRecordError(603, std::to_string(n));
    return std::string();
  }
  SetLastField(n);
  const DbfField& f = Field(n);
  // The text has the full field length, padding blanks included; callers trim it where needed.
  return std::string(reinterpret_cast<const char*>(&record_[static_cast<size_t>(f.Offset)]),
                     static_cast<size_t>(f.Length));
}

std::string DbfTable::GetFieldByName(const std::string& name) {
  const int32_t n = FindField(name);
  if (n == 0) {
    ClearLastField();
    DbRecordError(602, name);
    return std::string();
  }
  return GetFieldByNumber(n);
}

void DbfTable::PutFieldByNumber(int32_t n, const std::string& text) {
  if (n < 1 || n > FieldCount()) {
    ClearLastField();
    DbRecordError(605, std::to_string(n));
    return;
  }
  SetLastField(n);
  const DbfField& f = Field(n);
  uint8_t* at = &record_[static_cast<size_t>(f.Offset)];
  // Blanks first, so no rest of an older, longer value remains: "Ab" in a field of 5 becomes "Ab"
  // and three blanks. Only the buffer changes until WriteRecord.
  std::memset(at, ' ', static_cast<size_t>(f.Length));
  std::memcpy(at, text.data(), std::min(text.size(), static_cast<size_t>(f.Length)));
}

void DbfTable::PutFieldByName(const std::string& name, const std::string& text) {
  const int32_t n = FindField(name);
  if (n == 0) {
    ClearLastField();
    DbRecordError(604, name);
    return;
  }
  PutFieldByNumber(n, text);
}

double DbfTable::GetNumberField(int32_t n) {
  const std::string text = DbTrim(GetFieldByNumber(n));
  if (text.empty()) return 0;
  int32_t invalidAt = 0;
  const double value = DbDecimalToDouble(text, invalidAt);
  // One ignored character makes the whole value invalid, so "12x" gives error 620 and 0, while a
  // blank field is 0 without an error.
  if (invalidAt != 0) {
    DbRecordError(620, "Kein numerischer Wert in NumberGetN - " + text);
    return 0;
  }
  return value;
}

void DbfTable::PutNumberField(int32_t n, double value) {
  // The range is tested before Field(n), which indexes the list unchecked.
  if (n > FieldCount() || n < 1) {
    DbRecordError(627, "Feldnummer zu groß");
    return;
  }
  const DbfField& f = Field(n);
  // Formatting to the field length right-aligns the number: 12.5 with length 8 and 2 decimals is
  // stored as three blanks and "12.50".
  PutFieldByNumber(n, DbFormatNumber(value, f.Length, f.Decimals));
}
