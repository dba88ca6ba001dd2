// Standing an index on a record by its key: the cursor ends where the walk
// from the first key ends, and so do the moves after it, for long runs of
// equal keys over several page levels, equal keys out of record order, a
// key the index does not hold for the record, a record the index does not
// hold, numeric keys, and damaged pages.
#include "dbase_fixture.h"
#include "services/dbase/dbf_table.h"
#include "services/dbase/ndx_index.h"
#include "services/dbase/table_definition.h"

namespace {

// Whether the record was found, the cursor, and three moves forwards and
// five backwards, each as record number and end flag.
std::vector<int32_t> Around(NdxIndex& index, bool found) {
  std::vector<int32_t> trace = {found, index.CurrentRecord(), index.AtEnd()};
  for (int i = 0; i < 3; ++i) {
    trace.push_back(index.SkipIndex(NdxNext));
    trace.push_back(index.AtEnd());
  }
  for (int i = 0; i < 5; ++i) {
    trace.push_back(index.SkipIndex(NdxPrevious));
    trace.push_back(index.AtEnd());
  }
  return trace;
}

// Moves the cursor off record, so that neither way takes its short cut.
void StandElsewhere(NdxIndex& index, int32_t record) {
  index.SkipIndex(NdxFirst);
  if (index.CurrentRecord() == record) index.SkipIndex(NdxNext);
}

// Positions by key and by the walk and compares what follows.
void ExpectSameAsWalk(NdxIndex& index, int32_t record, const std::string& key) {
  StandElsewhere(index, record);
  const bool byKey = index.PositionOnRecord(record, key);
  const std::vector<int32_t> keyed = Around(index, byKey);
  StandElsewhere(index, record);
  const bool walked = index.PositionOnRecord(record);
  EXPECT_EQ(keyed, Around(index, walked)) << "record " << record << " key [" << key << "]";
}

}  // namespace

class DbPosition : public DbaseTest {
 protected:
  // 3,000 records: NAME mostly A (a run over about a hundred leaves and
  // several branch pages whose keys are all A), every seventh B, the next
  // C; NR from -2 to 2. After the index over NAME is made, record 7 becomes
  // A (it then follows the other A keys) and record 15 becomes B.
  void SetUp() override {
    DbaseTest::SetUp();
    WriteText(Path("p.def"), "NAME;C;6;0\nNR;N;4;0\n");
    ASSERT_TRUE(CreateTableFromDefinition(Path("p.def"), Path("P")));
    table = std::make_unique<DbfTable>(Path("P"));
    table->OpenTableFiles();
    for (int32_t r = 1; r <= Records; ++r) {
      table->BlankRecord();
      table->PutFieldByName("NAME", NameOf(r));
      table->PutNumberField(2, r % 5 - 2);
      table->AppendRecord();
    }
  }
  static std::string NameOf(int32_t r) { return r % 7 == 0 ? "B" : r % 7 == 1 ? "C" : "A"; }
  void Rename(int32_t r, const std::string& name) {
    table->GoRecord(r);
    table->PutFieldByName("NAME", name);
    table->WriteRecord(r);
  }
  static constexpr int32_t Records = 3000;
  std::unique_ptr<DbfTable> table;
};

TEST_F(DbPosition, ByKeyEndsWhereTheWalkEnds) {
  table->CreateIndex("NAME", Path("BYNAME"));
  Rename(7, "A");
  Rename(15, "B");
  NdxIndex& index = table->Index(1);
  struct Case {
    int32_t record;
    const char* key;
  };
  const Case cases[] = {
      {7, "A"},     {15, "B"},    {8, "A"},     {1, "C"},     {2, "A"},   {3000, "A"},
      {2999, "C"},  {2996, "A"},  {14, "B"},    {21, "B"},
      {9, "C"},     // holds A in the index: found by the walk
      {3001, "A"},  // not in the index: the walk ends at the last key
      {0, "A"},
  };
  for (const Case& c : cases) ExpectSameAsWalk(index, c.record, c.key);
  for (int32_t r = 3; r <= Records; r += 13) ExpectSameAsWalk(index, r, r == 15 ? "B" : r == 7 ? "A" : NameOf(r));
  EXPECT_EQ(DbError, 0);
}

TEST_F(DbPosition, NumericKeys) {
  table->CreateIndex("NR", Path("BYNR"));
  NdxIndex& index = table->Index(1);
  for (int32_t r = 1; r <= Records; r += 11) ExpectSameAsWalk(index, r, "  " + std::to_string(r % 5 - 2));
  ExpectSameAsWalk(index, 4, "   2");
  ExpectSameAsWalk(index, 4, "  1x");  // read as 1: not where record 4 (key 2) stands
  EXPECT_EQ(DbError, 0);
}

// Equal keys in falling record order, as another program may write them:
// the record is not where a descent by record number leads, and is found
// among the equal keys.
TEST_F(DbaseTest, PositionAmongEqualKeysOutOfRecordOrder) {
  NdxIndex index(Path("R"), 'C', 6, "NAME");
  for (int32_t r = 500; r >= 1; --r) index.InsertKey("SAME", r);
  for (int32_t r = 1; r <= 500; r += 7) index.InsertKey("ZZZ", 1000 + r);
  for (const int32_t r : {1, 2, 250, 499, 500, 1001, 1498}) ExpectSameAsWalk(index, r, r > 1000 ? "ZZZ" : "SAME");
  EXPECT_EQ(DbError, 0);
}

// Positioning by key reads only the path to the record: a first leaf whose
// key count is damaged stops the walk from the first key (608) and is not
// read on the way to a record amid the run of A keys.
TEST_F(DbPosition, ReadsOnlyThePathToTheRecord) {
  table->CreateIndex("NAME", Path("BYNAME"));
  table->CloseIndexes();
  Bytes b = ReadBytes(Path("BYNAME.NDX"));
  auto at = [&b](size_t offset) {
    int32_t v;
    std::memcpy(&v, &b[offset], 4);
    return v;
  };
  int32_t page = at(0);
  while (at(static_cast<size_t>(page) * 512 + 4) != 0) page = at(static_cast<size_t>(page) * 512 + 4);
  b[static_cast<size_t>(page) * 512] = 0xFF;
  WriteBytes(Path("BYNAME.NDX"), b);
  NdxIndex index(Path("BYNAME"));
  ASSERT_TRUE(index.Ok());
  EXPECT_TRUE(index.PositionOnRecord(1500, "A"));
  EXPECT_EQ(index.CurrentRecord(), 1500);
  EXPECT_EQ(DbError, 0);
  index.SkipIndex(NdxLast);
  EXPECT_TRUE(index.PositionOnRecord(1500));
  EXPECT_EQ(DbError, 608);
}
