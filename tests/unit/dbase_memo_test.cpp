// Memo fields: the bytes of written memos (ended by two markers), rewriting in
// place and growing at the end, reading with word wrapping, memo files of
// other programs that end inside their last block, and damaged memo files.
#include "dbase_fixture.h"
#include "services/dbase/dbf_table.h"
#include "services/dbase/memo_fields.h"
#include "services/dbase/table_definition.h"

namespace {

Bytes Block(const std::string& text) {
  Bytes b = BytesOf(text);
  b.resize(512, 0);
  return b;
}

}  // namespace

class DbMemo : public DbaseTest {
 protected:
  void SetUp() override {
    DbaseTest::SetUp();
    WriteText(Path("m.def"), "NAME;C;5;0\nNOTIZ;M;;\n");
    ASSERT_TRUE(CreateTableFromDefinition(Path("m.def"), Path("M")));
    table = std::make_unique<DbfTable>(Path("M"));
    table->OpenTableFiles();
  }
  // Writes lines as the memo of the field text old; returns the new text.
  std::string Put(const std::string& old, const VectorLines& lines) {
    MeasureMemo(*table, old);
    return WriteMemo(*table, lines);
  }
  std::vector<std::string> Get(const std::string& field) {
    VectorLines lines;
    ReadMemo(*table, field, lines);
    return lines.items;
  }
  Bytes MemoBlock(size_t n) {
    Bytes all = ReadBytes(Path("M.DBT"));
    return all.size() >= (n + 1) * 512 ? Bytes(all.begin() + n * 512, all.begin() + (n + 1) * 512)
                                       : Bytes();
  }
  std::unique_ptr<DbfTable> table;
};

TEST_F(DbMemo, WrittenInPlaceGrownAtTheEndAndReadBack) {
  const std::string field = Put("          ", {"ab", "c"});
  EXPECT_EQ(field, "         1");  // a blank field never reuses block 0
  EXPECT_EQ(MemoBlock(1), Block("ab\r\nc\r\n\x1a\x1a"));
  EXPECT_EQ(MemoBlock(0), Block("\x02"));
  EXPECT_EQ(Get(field), (std::vector<std::string>{"ab", "c", ""}));
  EXPECT_EQ(table->MemoResult, 9);

  // Shorter: rewritten in place.
  EXPECT_EQ(Put(field, {"x"}), field);
  EXPECT_EQ(MemoBlock(1), Block("x\r\n\x1a\x1a"));
  // Two lines that with their CR LF fill 512 bytes take two blocks, so the
  // memo moves to the end.
  const VectorLines big{std::string(255, 'y'), std::string(253, 'y')};
  const std::string moved = Put(field, big);
  EXPECT_EQ(moved, "         2");
  EXPECT_EQ(MemoBlock(3), Block("\x1a\x1a"));
  EXPECT_EQ(MemoBlock(0), Block("\x04"));
  EXPECT_EQ(table->MemoBlocks, 2);
  EXPECT_EQ(Get(moved).size(), 9u);  // wrapped at the width of 80
  table->SetMemoWidth(300);
  EXPECT_EQ(Get(moved), (std::vector<std::string>{std::string(255, 'y'), std::string(253, 'y'), ""}));
  EXPECT_EQ(table->MemoBlocks, 2);
  // Lines longer than 255 characters are written cut.
  EXPECT_EQ(Put(moved, {std::string(300, 'z')}), moved);
  EXPECT_EQ(Get(moved), (std::vector<std::string>{std::string(255, 'z'), ""}));
  // An empty list is one block holding only the end marker.
  const std::string empty = Put("", {});
  EXPECT_EQ(empty, "         4");
  EXPECT_EQ(MemoBlock(4), Block("\x1a\x1a"));
  // 511 bytes of text: the first marker ends block 5, the second begins a
  // block of its own.
  const std::string wide = Put("", {std::string(253, 'w'), std::string(254, 'w')});
  EXPECT_EQ(wide, "         5");
  EXPECT_EQ(MemoBlock(5)[510], 0x0A);
  EXPECT_EQ(MemoBlock(5)[511], 0x1A);
  EXPECT_EQ(MemoBlock(6), Block("\x1a"));
  EXPECT_EQ(MemoBlock(0), Block("\x07"));
  table->SetMemoWidth(255);
  EXPECT_EQ(Get(wide), (std::vector<std::string>{std::string(253, 'w'), std::string(254, 'w'), ""}));
  EXPECT_EQ(table->MemoResult, 1 + 512);
}

// Other dBase programs end the memo file right after the last memo's end
// markers. That last memo reads whole, a new memo goes after it, and packing
// copies it; every copy ends with two markers, also when the old memo had
// one, or one as the last byte of its block.
TEST_F(DbMemo, MemoFilesEndingInsideTheirLastBlock) {
  table.reset();
  Bytes dbt = Block("\x04");
  for (const Bytes& b : {Block("eins\r\n\x1a"), Block(std::string(511, 'c').append("\x1a"))})
    dbt.insert(dbt.end(), b.begin(), b.end());
  const std::string last = "zwei\r\nzwo\x1a\x1a";
  dbt.insert(dbt.end(), last.begin(), last.end());
  WriteBytes(Path("M.DBT"), dbt);
  table = std::make_unique<DbfTable>(Path("M"));
  table->OpenTableFiles();
  EXPECT_EQ(Get("3"), (std::vector<std::string>{"zwei", "zwo"}));
  EXPECT_EQ(DbError, 0);
  EXPECT_EQ(table->MemoResult, 1 + 10);
  // Rewritten in place, the first memo leaves the next free block after
  // the short one, where the new memo goes.
  EXPECT_EQ(Put("1", {"x"}), "         1");
  EXPECT_EQ(MemoBlock(0), Block("\x04"));
  EXPECT_EQ(Put("", {"neu"}), "         4");
  EXPECT_EQ(Get("3"), (std::vector<std::string>{"zwei", "zwo"}));
  EXPECT_EQ(Get("4"), (std::vector<std::string>{"neu", ""}));
  EXPECT_EQ(DbError, 0);

  // Packing the first file: records with the memos in blocks 1 (one end
  // marker), 2 (its marker the block's last byte) and 3, and a deleted one.
  table.reset();
  WriteBytes(Path("M.DBT"), dbt);
  table = std::make_unique<DbfTable>(Path("M"));
  table->OpenTableFiles();
  for (const char* memo : {"1", "2", "3", ""}) {
    table->BlankRecord();
    table->PutFieldByName("NAME", memo);
    table->PutFieldByName("NOTIZ", memo);
    table->AppendRecord();
  }
  table->MarkDeleted();
  table->PackTable();
  EXPECT_EQ(DbError, 0);
  EXPECT_EQ(table->RecordCount(), 3);
  Bytes packed = Block("\x05");
  for (const Bytes& b : {Block("eins\r\n\x1a\x1a"), Block(std::string(511, 'c').append("\x1a")), Block("\x1a"),
                         Block(last)})
    packed.insert(packed.end(), b.begin(), b.end());
  table->CloseTable();
  EXPECT_EQ(ReadBytes(Path("M.DBT")), packed);
}

TEST_F(DbMemo, WrappingAtTheMemoWidth) {
  table->SetMemoWidth(10);
  BufWrite(table->MemoFile(), 1, Block("abcdefghijklmn\x1a").data(), 1);
  EXPECT_EQ(Get("1"), (std::vector<std::string>{"abcdefghij", "klmn"}));
  BufWrite(table->MemoFile(), 1, Block("abc defgh ijk\x1a").data(), 1);
  EXPECT_EQ(Get("1"), (std::vector<std::string>{"abc defgh ", "ijk"}));
  // The soft break is a blank, except after a blank or hyphen; LF is dropped.
  BufWrite(table->MemoFile(), 1, Block("ab\x8d" "cd-\x8d" "e\n\r\x1a").data(), 1);
  table->SetMemoWidth(80);
  EXPECT_EQ(Get("1"), (std::vector<std::string>{"ab cd-e", ""}));
  EXPECT_TRUE(Get("  ").empty());
  EXPECT_EQ(table->MemoResult, 0);
}

TEST_F(DbMemo, MemosBeyondTheFileAreAnErrorNotALoop) {
  VectorLines lines;
  ReadMemo(*table, "7", lines);  // past the end of the memo file
  EXPECT_EQ(DbError, 608);
  EXPECT_EQ(DbErrorText, ": Dbt_Get");
  DbRecordError(0, "");
  // A memo without an end marker runs into the end of the file.
  BufWrite(table->MemoFile(), 1, Bytes(512, 'q').data(), 1);
  ReadMemo(*table, "1", lines);
  EXPECT_EQ(DbError, 608);
  EXPECT_EQ(lines.items.size(), 6u);  // the lines read so far stay
}
