// The list of tables with open files.
#include "services/dbase/open_tables.h"

#include <algorithm>
#include <vector>

#include "services/dbase/dbf_table.h"

namespace {

std::vector<DbfTable*>& OpenTables() {
  static std::vector<DbfTable*> tables;
  return tables;
}

}  // namespace

void RegisterOpenTable(DbfTable* table) {
  auto& tables = OpenTables();
  if (std::find(tables.begin(), tables.end(), table) == tables.end()) tables.push_back(table);
}

void UnregisterOpenTable(DbfTable* table) {
  auto& tables = OpenTables();
  tables.erase(std::remove(tables.begin(), tables.end(), table), tables.end());
}

void CloseOpenTables() {
  // CloseTable unregisters the table, so take them from the back.
  auto& tables = OpenTables();
  while (!tables.empty()) tables.back()->CloseTable();
}
