// The indexes of a table: opening a list of them, creating and filling one,
// searching the controlling one and standing it on a record.
#include <memory>
#include <string>
#include <vector>

#include "services/dbase/db_error.h"
#include "services/dbase/dbf_table.h"
#include "services/dbase/ndx_keys.h"

void DbfTable::CloseIndexes() {
  indexes_.clear();  // each index writes its cached pages back as it goes
  indexActive_ = false;
}

void DbfTable::OpenIndexList(const std::string& names) {
  CloseIndexes();
  size_t start = 0;
  while (start <= names.size() && indexes_.size() < DbfMaxIndexes) {
    size_t comma = names.find(',', start);
    if (comma == std::string::npos) comma = names.size();
    const std::string name = names.substr(start, comma - start);
    start = comma + 1;
    if (name.empty()) continue;
    auto index = std::make_unique<NdxIndex>(name);
    if (index->Ok()) indexes_.push_back(std::move(index));
  }
  indexActive_ = !indexes_.empty();
}

void DbfTable::CreateIndex(const std::string& expression, const std::string& name) {
  if (indexActive_) CloseIndexes();
  if (expression.empty()) return;
  char type = 'C';
  int32_t length = 0;
  KeyTypeAndLength(*this, expression, type, length);
  if (length == 0) {
    DbRecordError(601, expression);
    return;
  }
  DbRecordError(0, "");
  indexes_.clear();
  indexes_.push_back(std::make_unique<NdxIndex>(name, type, length, expression));
  NdxIndex& index = *indexes_.front();
  if (!index.Ok()) {
    indexes_.clear();
    return;
  }
  OpenTableFiles();
  for (GoRecord(GoFirst); !atEnd_ && DbError == 0; GoRecord(GoNext))
    index.UpdateIndexKey(BuildKey(*this, expression), current_, -1);
  indexActive_ = true;
  GoRecord(GoFirst);
}

bool DbfTable::FindKey(const std::string& text) {
  found_ = false;
  if (!indexActive_) return false;
  const int32_t record = indexes_.front()->SearchKey(text);
  if (record > 0) {
    GoRecord(record);
    found_ = true;
  }
  return found_;
}

bool DbfTable::PositionIndex(NdxIndex& index, int32_t n) {
  // The record's bytes go to a buffer of their own: a move without a read
  // leaves the record buffer as it is.
  std::vector<uint8_t> bytes(static_cast<size_t>(recordLength_));
  const int64_t at = int64_t{headerLength_} + int64_t{n - 1} * recordLength_;
  std::string key;
  if (BufRead(file_, at, bytes.data(), recordLength_) == recordLength_ &&
      KeyOfRecord(*this, bytes, index.Expression(), key))
    return index.PositionOnRecord(n, key);
  return index.PositionOnRecord(n);
}
