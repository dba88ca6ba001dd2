// Keys of index expressions: field names joined by "+", and quoted texts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class DbfTable;

// The key of the table's current record buffer: each field's raw bytes in
// its full length, each quoted part's text.
std::string BuildKey(DbfTable& table, const std::string& expression);
// The type letter and key length an index over expression needs; length 0
// when a part is not a field of the table.
void KeyTypeAndLength(DbfTable& table, const std::string& expression, char& type, int32_t& length);
// The key BuildKey builds, from the bytes of a record given apart from the
// table's record buffer and without touching its last-field information;
// false when a part is neither a field nor a quoted text.
bool KeyOfRecord(const DbfTable& table, const std::vector<uint8_t>& record, const std::string& expression,
                 std::string& key);
