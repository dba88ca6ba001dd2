// Reading a table definition and writing the new, empty table.
#include "services/dbase/table_definition.h"

#include <cstdio>
#include <cstring>

#include "services/dbase/buffered_file.h"
#include "services/dbase/db_error.h"
#include "services/dbase/db_text.h"
#include "services/dbase/dbf_table.h"

namespace {

// Turns a text definition into an empty table in two stages. ReadTableDefinition builds one
// 32-byte descriptor per line through ReadField, which checks each against those already accepted
// and against a running record length. WriteNewTable then lays out header, descriptors and end
// marks, and adds a memo file if a field has type M. It does not check the descriptors again, so
// the limits enforced while reading are what make its two-byte lengths fit.
constexpr size_t MaxCreatedFields = 1022;
// Includes the deletion flag byte that precedes the fields of a record.
constexpr int32_t MaxRecordLength = 32767;

// Splits off the entry before the first ";"; without one the entry is empty
// and the whole rest stays.
std::string NextEntry(std::string& rest) {
  size_t semicolon = rest.find(';');
  if (semicolon == std::string::npos) return std::string();
  std::string entry = rest.substr(0, semicolon);
  rest = DbTrim(rest.substr(semicolon + 1));
  return entry;
}

// Fills the descriptor from one line; false when the line is wrong.
bool ReadField(std::string rest, const std::vector<DbfDescriptor>& before, DbfDescriptor& d,
               int32_t& recordLength) {
  d.fill(0);
  // Cutting to 10 characters comes before the duplicate test, so names that differ only from the
  // eleventh character on are rejected as equal. The name area has 11 bytes, which leaves one for
  // the closing zero.
  const std::string name = DbUpper(DbTrim(NextEntry(rest))).substr(0, 10);
  for (const DbfDescriptor& other : before) {
    if (DbFromZeroTerminated(other.data(), 11) == name) {
      DbRecordError(801, name);
      return false;
    }
  }
  DbStoreFixed(d.data(), 11, name);
  const std::string typeEntry = DbUpper(DbTrim(NextEntry(rest)));
  char type = typeEntry.empty() ? 'C' : typeEntry[0];
  // Only the first letter of the entry counts, and an unknown one falls back to C, so "Numeric"
  // gives N and "F" gives C.
  if (std::strchr("CDLMN", type) == nullptr) type = 'C';
  d[11] = static_cast<uint8_t>(type);
  // An entry ends at a semicolon: "CITY;C;20;" yields 20 here, while "CITY;C;20" yields an empty
  // entry. For D, L and M the entry is consumed but its value is ignored.
  const std::string lengthEntry = NextEntry(rest);
  int64_t length = 0, decimals = 0;
  if (type == 'D') {
    length = 8;
  } else if (type == 'L') {
    length = 1;
  } else if (type == 'M') {
    // The length is later stored in the single byte d[16], hence the upper limit of 255 in the
    // next test.
    length = 10;
  } else if (!DbParseWhole(lengthEntry, length) || length < 1 || length > 255) {
    DbRecordError(802, lengthEntry);
    return false;
  }
  if (recordLength + length > MaxRecordLength || before.size() >= MaxCreatedFields) {
    DbRecordError(802, lengthEntry);
    return false;
  }
  if (type == 'N') {
    const std::string decimalsEntry = DbTrim(rest);
    if (!DbParseWhole(decimalsEntry, decimals) || decimals < 0 || decimals > length) {
      DbRecordError(803, decimalsEntry);
      return false;
    }
  }
  d[16] = static_cast<uint8_t>(length);
  d[17] = static_cast<uint8_t>(decimals);
  // Added only once all checks have passed, so the caller's total covers just the accepted fields.
  recordLength += static_cast<int32_t>(length);
  return true;
}

}  // namespace

bool ReadTableDefinition(const std::string& file, std::vector<DbfDescriptor>& fields) {
  fields.clear();
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) {
    DbRecordError(800, file);
    return false;
  }
  bool ok = true;
  // Starts at 1 for the deletion flag, as in WriteNewTable.
  int32_t recordLength = 1;
  char line[1024];
  while (ok && std::fgets(line, sizeof line, in)) {
    std::string text(line);
    // A last line without a newline is not whole either; the skipping loop then meets the end of
    // the file at once.
    const bool whole = !text.empty() && text.back() == '\n';
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!whole) {  // the rest of an overlong line is dropped
      int c;
      while ((c = std::fgetc(in)) != EOF && c != '\n') {}
    }
    DbfDescriptor d;
    // A blank line is not skipped: its empty length entry makes the definition fail.
    ok = ReadField(text.substr(0, 255), fields, d, recordLength);
    if (ok) fields.push_back(d);
  }
  std::fclose(in);
  return ok;
}

void WriteNewTable(const std::string& name, const std::vector<DbfDescriptor>& fields) {
  const std::string tableName = DbfWithDefaultExtension(name);
  BufferedFile file;
  BufOpenFile(file, tableName, NewTableBufferSize);
  if (!BufRewrite(file, 1)) return;
  // The remaining bytes are zero, which also sets the record count to 0.
  uint8_t header[DbfHeaderSize] = {3};
  DbfToday(&header[1]);
  // 32 bytes of header, 32 per field and 1 for the 0x0D mark: two fields give 97, and the maximum
  // of 1022 gives 32737.
  const int32_t headerLength = 32 * static_cast<int32_t>(fields.size()) + 33;
  int32_t recordLength = 1;
  std::vector<uint8_t> descriptors;
  for (DbfDescriptor d : fields) {
    recordLength += d[16];
    for (int i = 0; i < 12; ++i) d[i] = static_cast<uint8_t>(DbUpper(std::string(1, char(d[i])))[0]);
    if (d[11] == 'M') header[0] = 0x83;
    descriptors.insert(descriptors.end(), d.begin(), d.end());
  }
  header[8] = static_cast<uint8_t>(headerLength);
  header[9] = static_cast<uint8_t>(headerLength >> 8);
  header[10] = static_cast<uint8_t>(recordLength);
  header[11] = static_cast<uint8_t>(recordLength >> 8);
  descriptors.push_back(0x0D);
  // The end-of-file mark stands where the first record will go, so it is not part of headerLength.
  descriptors.push_back(0x1A);
  BufWrite(file, 0, header, DbfHeaderSize);
  BufWrite(file, DbfHeaderSize, descriptors.data(), static_cast<int32_t>(descriptors.size()));
  BufCloseFile(file);
  if (header[0] != 0x83) return;
  BufferedFile memo;
  BufOpenFile(memo, DbfReplaceExtension(tableName, ".DBT"), MemoBufferSize);
  if (!BufRewrite(memo, 1)) return;
  // A memo file opens with a 512-byte block that starts with the number of the next free block,
  // here 1; the extra byte holds the end mark.
  uint8_t block[513] = {1};
  block[512] = 0x1A;
  BufWrite(memo, 0, block, sizeof block);
  BufCloseFile(memo);
}

bool CreateTableFromDefinition(const std::string& definition, const std::string& name) {
  std::vector<DbfDescriptor> fields;
  // An error already pending on entry also prevents the writing, even if the definition is good.
  if (ReadTableDefinition(definition, fields) && DbError == 0) WriteNewTable(name, fields);
  return DbError == 0;
}
