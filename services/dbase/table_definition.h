// Creating an empty dBase table from a definition file: one line per field,
// "name;type;length;decimals".
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

using DbfDescriptor = std::array<uint8_t, 32>;

// Reads the definition; false (with the pending dBase error) when the file
// cannot be opened or a line is wrong.
bool ReadTableDefinition(const std::string& file, std::vector<DbfDescriptor>& fields);
// Writes the table file and, with memo fields, the memo file beside it.
void WriteNewTable(const std::string& name, const std::vector<DbfDescriptor>& fields);
// Both; true when no dBase error is pending at the end.
bool CreateTableFromDefinition(const std::string& definition, const std::string& name);
