// Building index keys from records by their key expression.
#include "services/dbase/ndx_keys.h"

#include <vector>

#include "services/dbase/db_error.h"
#include "services/dbase/db_text.h"
#include "services/dbase/dbf_table.h"

namespace {

// Turns an index expression into key bytes: the expression is split at each plus sign, and the
// parts are looked up as fields or taken as quoted text, then joined in order. BuildKey reads the
// table's own record buffer and records an error for a bad part, while KeyOfRecord works on bytes
// its caller supplies and just returns false. KeyTypeAndLength makes the same split to size an
// index beforehand, so its sum has to agree with what AppendField appends.
std::vector<std::string> Parts(std::string expression) {
  std::vector<std::string> parts;
  while (!expression.empty()) {
    const size_t plus = expression.find('+');
    parts.push_back(expression.substr(0, plus));
    expression = plus == std::string::npos ? std::string() : DbTrimLeft(expression.substr(plus + 1));
  }
  return parts;
}

// Appends the text of a part that names no field: a quoted text without its
// quotes, nothing for an empty part; false for anything else.
bool AppendLiteral(const std::string& part, std::string& key) {
  std::string text = DbTrimLeft(part);
  if (text.empty()) return true;
  if (text[0] != '"') return false;
  // Blanks after the closing quote go first, or the quote would not be the last character and
  // would stay in the key.
  text = DbTrimRight(text).substr(1);
  if (!text.empty() && text.back() == '"') text.pop_back();
  key += text;
  return true;
}

// Padding blanks are kept, so a field adds the same number of bytes for every record.
void AppendField(const DbfField& f, const std::vector<uint8_t>& record, std::string& key) {
  key.append(reinterpret_cast<const char*>(&record[static_cast<size_t>(f.Offset)]),
             static_cast<size_t>(f.Length));
}

}  // namespace

std::string BuildKey(DbfTable& table, const std::string& expression) {
  std::string key;
  for (const std::string& part : Parts(expression)) {
    const int32_t n = table.FindField(DbTrimRight(DbUpper(part)));
    if (n > 0)
      AppendField(table.Field(n), table.Record(), key);
    else if (!AppendLiteral(part, key))
      DbRecordError(601, expression + " (" + part + ")");
  }
  return key;
}

bool KeyOfRecord(const DbfTable& table, const std::vector<uint8_t>& record, const std::string& expression,
                 std::string& key) {
  key.clear();
  for (const std::string& part : Parts(expression)) {
    const int32_t n = table.FieldNumber(part);
    if (n > 0)
      AppendField(table.Field(n), record, key);
    else if (!AppendLiteral(part, key))
      return false;
  }
  return true;
}

void KeyTypeAndLength(DbfTable& table, const std::string& expression, char& type, int32_t& length) {
  const std::vector<std::string> parts = Parts(DbTrimRight(expression));
  type = 'C';
  length = 0;
  for (const std::string& part : parts) {
    const int32_t n = table.FindField(DbTrimRight(DbUpper(part)));
    // Quoted text counts as no field here and also gives length 0.
    if (n == 0) {
      length = 0;
      return;
    }
    length += table.Field(n).Length;
    // Only a lone field passes on its type: one N field of 8 gives N and 8, two fields of 10 and 5
    // give C and 15.
    if (parts.size() == 1) type = table.Field(n).Type;
  }
}
