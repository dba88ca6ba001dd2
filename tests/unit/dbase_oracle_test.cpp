// Tables for an independent dBase III reader: run alone by
// tests/dbase/check_dbfread.py, which names the output directory in
// TOLMIC_DBF_OUT and reads the files back with python3-dbfread.
#include <cstdlib>

#include "dbase_fixture.h"
#include "services/dbase/dbf_table.h"
#include "services/dbase/memo_fields.h"
#include "services/dbase/table_definition.h"

TEST(DbOracle, WritesTablesForAnIndependentReader) {
  const char* out = std::getenv("TOLMIC_DBF_OUT");
  if (!out) GTEST_SKIP() << "run by tests/dbase/check_dbfread.py";
  const std::string dir = std::string(out) + "\\";
  DbRecordError(0, "");
  WriteText(dir + "kunden.def", "NAME;C;12;0\nPREIS;N;9;2\nAKTIV;L;;\nDATUM;D;;\nNOTIZ;M;;\n");
  ASSERT_TRUE(CreateTableFromDefinition(dir + "kunden.def", dir + "KUNDEN"));
  DbfTable table(dir + "KUNDEN");
  table.OpenTableFiles();
  struct Row { const char* name; double price; const char* active; const char* date; int memoLines; };
  const Row rows[] = {{"Anna", 12.5, "T", "20081224", 2},
                      {"Bert", -3.25, "F", "19991231", 0},
                      {"Gone", 1, "T", "20000101", 1},
                      {"Carla", 1234.56, " ", "        ", 40}};
  for (const Row& row : rows) {
    table.BlankRecord();
    table.PutFieldByName("NAME", row.name);
    table.PutNumberField(2, row.price);
    table.PutFieldByName("AKTIV", row.active);
    table.PutFieldByName("DATUM", row.date);
    if (row.memoLines > 0) {
      VectorLines memo;
      for (int i = 0; i < row.memoLines; ++i) memo.items.push_back(std::string(row.name) + " " + std::to_string(i));
      MeasureMemo(table, "");
      table.PutFieldByName("NOTIZ", WriteMemo(table, memo));
    }
    table.AppendRecord();
  }
  table.GoRecord(3);
  table.MarkDeleted();
  // A rewritten memo of Anna, longer than its old place.
  table.GoRecord(1);
  VectorLines longer;
  for (int i = 0; i < 30; ++i) longer.items.push_back("Anna " + std::to_string(i));
  MeasureMemo(table, table.GetFieldByName("NOTIZ"));
  table.PutFieldByName("NOTIZ", WriteMemo(table, longer));
  table.WriteRecord(1);
  table.CloseTable();
  EXPECT_EQ(DbError, 0);
}
