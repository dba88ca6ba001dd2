// Packing: deleted records and their memos go, memos are copied together,
// open indexes are rebuilt, and a failed step leaves the old files whole.
#include "dbase_fixture.h"
#include "services/dbase/dbf_table.h"
#include "services/dbase/memo_fields.h"
#include "services/dbase/table_definition.h"

class DbPack : public DbaseTest {
 protected:
  void SetUp() override {
    DbaseTest::SetUp();
    WriteText(Path("p.def"), "NAME;C;6;0\nNOTIZ;M;;\n");
    ASSERT_TRUE(CreateTableFromDefinition(Path("p.def"), Path("P")));
    table = std::make_unique<DbfTable>(Path("P"));
    table->OpenTableFiles();
    // Records F, E, D, C, B, A; F, D and B with memos of their name over
    // more than one block.
    for (int i = 0; i < 6; ++i) {
      const std::string name(1, static_cast<char>('F' - i));
      table->BlankRecord();
      table->PutFieldByName("NAME", name);
      if (i % 2 == 0) {
        VectorLines memo;
        memo.items.assign(static_cast<size_t>(3 + i), std::string(200, name[0]));
        MeasureMemo(*table, "");
        table->PutFieldByName("NOTIZ", WriteMemo(*table, memo));
      }
      table->AppendRecord();
    }
    table->CreateIndex("NAME", Path("BYNAME"));
  }
  // NAME and the first memo line of each record in index order.
  std::vector<std::string> Contents() {
    std::vector<std::string> rows;
    for (table->GoRecord(GoFirst); !table->AtEnd(); table->GoRecord(GoNext)) {
      VectorLines memo;
      ReadMemo(*table, table->GetFieldByName("NOTIZ"), memo);
      rows.push_back(table->GetFieldByName("NAME").substr(0, 1) + ":" +
                     std::to_string(memo.items.size()) + ":" +
                     (memo.items.empty() ? "" : memo.items[0].substr(0, 1)));
    }
    return rows;
  }
  std::unique_ptr<DbfTable> table;
};

TEST_F(DbPack, RemovesDeletedRecordsCopiesMemosAndRebuildsIndexes) {
  table->GoRecord(1);  // F, in file order through the index
  table->MarkDeleted();
  table->GoRecord(4);  // C
  table->MarkDeleted();
  const std::vector<std::string> expected = {"A:0:", "B:22:B", "D:16:D", "E:0:"};
  table->PackTable();
  EXPECT_EQ(DbError, 0);
  EXPECT_EQ(table->RecordCount(), 4);
  EXPECT_TRUE(table->IndexActive());
  EXPECT_EQ(Contents(), expected);
  table->CloseTable();
  // The memos of D (5 lines of 202 bytes, 2 blocks) and B (7 lines, 3
  // blocks) follow block 0; F's memo is gone.
  EXPECT_EQ(ReadBytes(Path("P.DBT")).size(), 6u * 512);
  EXPECT_EQ(ReadBytes(Path("P.DBF")).size(), 97u + 4 * 17 + 1);
  EXPECT_FALSE(BufFileExists(Path("P.DB$")));
  EXPECT_FALSE(BufFileExists(Path("P.DB~")));

  table = std::make_unique<DbfTable>(Path("P"));
  table->OpenTableFiles();
  table->OpenIndexList(Path("BYNAME"));
  EXPECT_EQ(Contents(), expected);
}

TEST_F(DbPack, AFailedRenameKeepsTheOldFiles) {
  table->GoRecord(1);
  table->MarkDeleted();
  table->CloseTable();
  const Bytes dbf = ReadBytes(Path("P.DBF")), dbt = ReadBytes(Path("P.DBT"));
  table->OpenTableFiles();
  CreateDirectoryA(Path("P.DT~").c_str(), nullptr);  // the memo cannot step aside
  table->PackTable();
  EXPECT_NE(DbError, 0);
  table->CloseTable();
  EXPECT_EQ(ReadBytes(Path("P.DBF")), dbf);
  EXPECT_EQ(ReadBytes(Path("P.DBT")), dbt);
  EXPECT_FALSE(BufFileExists(Path("P.DB$")));
  EXPECT_FALSE(BufFileExists(Path("P.DT$")));
}
