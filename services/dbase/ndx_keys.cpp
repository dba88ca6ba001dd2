// Building index keys from records by their key expression.
#include "services/dbase/ndx_keys.h"

#include <vector>

#include "services/dbase/db_error.h"
#include "services/dbase/db_text.h"
#include "services/dbase/dbf_table.h"

namespace {

std::vector<std::string> Parts(std::string expression) {
  std::vector<std::string> parts;
  while (!expression.empty()) {
    const size_t plus = expression.find('+');
    parts.push_back(expression.substr(0, plus));
    expression = plus == std::string::npos ? std::string() : DbTrimLeft(expression.substr(plus + 1));
  }
  return parts;
}

}  // namespace

std::string BuildKey(DbfTable& table, const std::string& expression) {
  std::string key;
  for (const std::string& part : Parts(expression)) {
    const int32_t n = table.FindField(DbTrimRight(DbUpper(part)));
    if (n > 0) {
      const DbfField& f = table.Field(n);
      key.append(reinterpret_cast<const char*>(&table.Record()[static_cast<size_t>(f.Offset)]),
                 static_cast<size_t>(f.Length));
      continue;
    }
    std::string text = DbTrimLeft(part);
    if (!text.empty() && text[0] == '"') {
      text = DbTrimRight(text).substr(1);
      if (!text.empty() && text.back() == '"') text.pop_back();
      key += text;
    } else if (!text.empty()) {
      DbRecordError(601, expression + " (" + part + ")");
    }
  }
  return key;
}

void KeyTypeAndLength(DbfTable& table, const std::string& expression, char& type, int32_t& length) {
  const std::vector<std::string> parts = Parts(DbTrimRight(expression));
  type = 'C';
  length = 0;
  for (const std::string& part : parts) {
    const int32_t n = table.FindField(DbTrimRight(DbUpper(part)));
    if (n == 0) {
      length = 0;
      return;
    }
    length += table.Field(n).Length;
    if (parts.size() == 1) type = table.Field(n).Type;
  }
}
