// The .NDX index: the created file byte for byte, search and cursor moves,
// 10,000 random insertions and deletions against a sorted list, tables kept
// in index order through their writes, and damaged index files.
#include <algorithm>
#include <random>

#include "dbase_fixture.h"
#include "services/dbase/dbf_table.h"
#include "services/dbase/ndx_index.h"
#include "services/dbase/table_definition.h"

namespace {

std::string Padded(const std::string& text, size_t width) {
  std::string s = text;
  s.resize(width, ' ');
  return s;
}

// Every record number from the first key to the last, and back.
std::vector<int32_t> Forwards(NdxIndex& index) {
  std::vector<int32_t> records;
  for (int32_t r = index.SkipIndex(NdxFirst); !index.AtEnd(); r = index.SkipIndex(NdxNext))
    records.push_back(r);
  return records;
}

std::vector<int32_t> Backwards(NdxIndex& index) {
  std::vector<int32_t> records;
  int32_t r = index.SkipIndex(NdxLast);
  if (index.AtEnd()) return records;
  for (;;) {
    records.push_back(r);
    const std::string key = index.CurrentKey();
    const int32_t before = index.SkipIndex(NdxPrevious);
    if (before == r && index.CurrentKey() == key) break;  // stays on the first key
    r = before;
  }
  return records;
}

}  // namespace

using DbIndex = DbaseTest;

TEST_F(DbIndex, ANewIndexFileByteForByteAndItsFirstSplit) {
  NdxIndex index(Path("I"), 'C', 10, "NAME");
  ASSERT_TRUE(index.Ok());
  EXPECT_EQ(index.GroupSize(), 20);
  EXPECT_EQ(index.KeysPerPage(), 25);
  index.CloseIndex();
  Bytes expected(1024, 0);
  const Bytes head = {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 10, 0, 25, 0, 0, 0, 20, 0};
  std::copy(head.begin(), head.end(), expected.begin());
  std::copy_n("NAME", 4, expected.begin() + 24);
  EXPECT_EQ(ReadBytes(Path("I.NDX")), expected);

  NdxIndex numeric(Path("N"), 'D', 8, "DATUM");
  EXPECT_EQ(numeric.KeyLength(), 8);
  EXPECT_EQ(numeric.GroupSize(), 16);
  EXPECT_EQ(numeric.KeysPerPage(), 31);
  NdxIndex two(Path("T"), 'C', 35, "NAME+VORNAME");
  EXPECT_EQ(two.GroupSize(), 44);
  EXPECT_EQ(two.KeysPerPage(), 11);

  // 26 keys in a leaf of 25: halves of 13, the lower half on the new page 2,
  // and a new root page 3 with one key.
  NdxIndex split(Path("S"), 'C', 10, "NAME");
  for (int i = 0; i < 26; ++i) split.InsertKey(Padded("K" + std::to_string(100 + i), 10), i + 1);
  split.CloseIndex();
  const Bytes file = ReadBytes(Path("S.NDX"));
  ASSERT_EQ(file.size(), 4u * 512);
  EXPECT_EQ(file[0], 3);  // root
  EXPECT_EQ(file[4], 4);  // next free page
  EXPECT_EQ(file[512], 13);
  EXPECT_EQ(file[1024], 13);
  EXPECT_EQ(file[1536], 1);  // the root: one key and the extra group
  EXPECT_EQ(file[1536 + 4], 2);  // left child: the new page
  EXPECT_EQ(std::string(file.begin() + 1536 + 12, file.begin() + 1536 + 22), Padded("K112", 10));
  EXPECT_EQ(file[1536 + 24], 1);  // the extra group leads to the old page
  EXPECT_EQ(std::string(file.begin() + 1024 + 4 + 12 * 20 + 8, file.begin() + 1024 + 4 + 12 * 20 + 18),
            Padded("K112", 10));
}

TEST_F(DbIndex, SearchAndCursorOnCharacterAndNumericKeys) {
  NdxIndex empty(Path("E"), 'C', 10, "NAME");
  EXPECT_EQ(empty.SearchKey("A"), 0);
  EXPECT_EQ(empty.SkipIndex(NdxFirst), 0);
  EXPECT_TRUE(empty.AtEnd());

  NdxIndex index(Path("C"), 'C', 10, "NAME");
  const char* names[] = {"MEIER", "MUELLER", "ABEL", "MEIER", "ZANDER"};
  for (int i = 0; i < 5; ++i) index.InsertKey(Padded(names[i], 10), i + 1);
  EXPECT_EQ(Forwards(index), (std::vector<int32_t>{3, 1, 4, 2, 5}));
  EXPECT_EQ(Backwards(index), (std::vector<int32_t>{5, 2, 4, 1, 3}));
  NdxExactKey = false;
  EXPECT_EQ(index.SearchKey("MUE"), 2);
  EXPECT_EQ(index.SearchKey("MEIER"), 1);  // equal keys in insertion order
  EXPECT_EQ(index.SkipIndex(NdxNext), 4);
  NdxExactKey = true;
  EXPECT_EQ(index.SearchKey("MUE"), 0);
  EXPECT_EQ(index.SearchKey("ZANDER"), 5);
  EXPECT_EQ(index.SkipIndex(NdxNext), 5);  // past the last key: stays
  EXPECT_TRUE(index.AtEnd());
  EXPECT_EQ(index.SkipIndex(NdxPrevious), 2);  // back from the end: the key before
  EXPECT_FALSE(index.AtEnd());

  NdxIndex numbers(Path("N"), 'N', 8, "WERT");
  const char* values[] = {"-1", "0", "20081224", "-2", "1e3", "20090101", "-0.5"};
  for (int i = 0; i < 7; ++i) numbers.InsertKey(values[i], i + 1);
  EXPECT_EQ(Forwards(numbers), (std::vector<int32_t>{4, 1, 7, 2, 5, 3, 6}));
  EXPECT_EQ(numbers.SearchKey("1000"), 5);
  numbers.SearchKey("12x");
  EXPECT_EQ(DbError, 608);
  EXPECT_EQ(DbErrorText, ": 12x");
}

TEST_F(DbIndex, TenThousandRandomInsertionsAndDeletionsAgreeWithASortedList) {
  for (const bool numeric : {false, true}) {
    NdxIndex index(Path(numeric ? "RN" : "RC"), numeric ? 'N' : 'C', 6, "K");
    std::mt19937 random(numeric ? 7 : 11);
    std::vector<std::pair<std::string, int32_t>> model;  // in index order
    auto keyText = [&](int value) {
      return numeric ? std::to_string(value - 500) : Padded(std::to_string(value), 6);
    };
    auto less = [&](const std::string& a, const std::string& b) {
      return numeric ? std::stoi(a) < std::stoi(b) : a < b;
    };
    int32_t nextRecord = 1;
    for (int step = 0; step < 10000; ++step) {
      const bool insert = model.empty() || random() % 100 < (step < 6000 ? 70 : 35);
      if (insert) {
        const std::string text = keyText(static_cast<int>(random() % 1000));
        index.InsertKey(text, nextRecord);
        auto at = std::upper_bound(model.begin(), model.end(), text,
                                   [&](const std::string& t, const auto& e) {
                                     return less(t, e.first);
                                   });
        model.insert(at, {text, nextRecord++});
      } else {
        const size_t pick = random() % model.size();
        const auto [text, record] = model[pick];
        int32_t r = index.SearchKey(text);
        while (r != record && !index.AtEnd()) r = index.SkipIndex(NdxNext);
        ASSERT_EQ(r, record) << step;
        index.DeleteKey();
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(pick));
      }
      if (step % 1000 == 999 || step == 9999) {
        std::vector<int32_t> expected;
        for (const auto& e : model) expected.push_back(e.second);
        ASSERT_EQ(Forwards(index), expected) << step;
        std::reverse(expected.begin(), expected.end());
        ASSERT_EQ(Backwards(index), expected) << step;
        for (int probe = 0; probe < 50; ++probe) {
          const std::string text = keyText(static_cast<int>(random() % 1000));
          auto first = std::find_if(model.begin(), model.end(),
                                    [&](const auto& e) { return e.first == text; });
          ASSERT_EQ(index.SearchKey(text), first == model.end() ? 0 : first->second) << text;
        }
      }
    }
    EXPECT_GT(index.Root(), 1);  // the tree grew branch levels
    // Deleting every key leaves a valid empty tree that takes keys again.
    while (!model.empty()) {
      index.SkipIndex(NdxFirst);
      index.DeleteKey();
      model.erase(model.begin());
    }
    EXPECT_EQ(index.SkipIndex(NdxFirst), 0);
    EXPECT_TRUE(index.AtEnd());
    index.InsertKey(keyText(5), 99);
    EXPECT_EQ(Forwards(index), std::vector<int32_t>{99});
    EXPECT_EQ(DbError, 0);
  }
}

TEST_F(DbIndex, DamagedIndexFilesAreRefused) {
  EXPECT_FALSE(NdxIndex(Path("MISSING")).Ok());
  EXPECT_EQ(DbError, 601);
  EXPECT_EQ(DbErrorText, ": " + Path("MISSING.NDX"));
  { NdxIndex made(Path("G"), 'C', 10, "NAME"); }
  const Bytes good = ReadBytes(Path("G.NDX"));
  auto with = [&](size_t at, uint8_t value) {
    Bytes b = good;
    b[at] = value;
    return b;
  };
  const Bytes damaged[] = {
      Bytes(good.begin(), good.begin() + 700),  // cut inside the root page
      with(0, 9),                               // root beyond the file
      with(12, 0),                              // key length 0
      with(18, 4),                              // group smaller than its key
      with(14, 200),                            // more keys than a page holds
      with(7, 0x7f),                            // next free page far past the end
      with(4, 3),                               // next free page past the end
  };
  for (const Bytes& b : damaged) {
    DbRecordError(0, "");
    WriteBytes(Path("D.NDX"), b);
    EXPECT_FALSE(NdxIndex(Path("D")).Ok());
    EXPECT_EQ(DbError, 608);
  }
  // A page whose key count exceeds a page, and a child beyond the file.
  Bytes b = good;
  b[512] = 200;
  WriteBytes(Path("D.NDX"), b);
  DbRecordError(0, "");
  NdxIndex count(Path("D"));
  ASSERT_TRUE(count.Ok());
  count.SearchKey("A");
  EXPECT_EQ(DbError, 608);
  b = good;
  b[512] = 1;
  b[516] = 50;
  WriteBytes(Path("D.NDX"), b);
  DbRecordError(0, "");
  NdxIndex child(Path("D"));
  EXPECT_EQ(child.SearchKey("A"), 0);
  EXPECT_EQ(DbErrorText, ": Ndx_Get");
}

// Branch pages whose children lead nowhere or in a circle: every search,
// move, insertion and deletion ends with error 608 instead of a crash or an
// endless walk.
TEST_F(DbIndex, DamagedPagePointersEndEveryWalk) {
  { NdxIndex made(Path("G"), 'C', 10, "NAME"); }
  Bytes good = ReadBytes(Path("G.NDX"));
  good.resize(4 * 512, 0);
  // Page 3: a leaf with the keys A to Y for the records 1 to 25.
  good[3 * 512] = 25;
  for (int i = 0; i < 25; ++i) {
    uint8_t* g = &good[3 * 512 + 4 + i * 20];
    g[4] = static_cast<uint8_t>(i + 1);
    std::memset(g + 8, ' ', 10);
    g[8] = static_cast<uint8_t>('A' + i);
  }
  // Page 1 (the root) as a branch with one key; its two children are set
  // per case, and page 2 as a branch that leads back to page 1.
  auto branch = [](Bytes& b, int page, std::initializer_list<int32_t> children) {
    uint8_t* p = &b[static_cast<size_t>(page) * 512];
    p[0] = static_cast<uint8_t>(children.size() - 1);
    int i = 0;
    for (const int32_t child : children) {
      std::memcpy(p + 4 + i * 20, &child, 4);
      std::memset(p + 4 + i * 20 + 8, 'Z', 10);
      ++i;
    }
  };
  struct Case {
    const char* what;
    std::initializer_list<int32_t> root;
  };
  const Case cases[] = {
      {"child -1", {-1, 3}},          {"child 0 after the first", {3, 0}},
      {"child past the end", {3, 40}}, {"itself", {1, 1}},
      {"a circle of two pages", {2, 2}}, {"one leaf under every group", {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
  };
  for (const Case& c : cases) {
    Bytes b = good;
    branch(b, 2, {1, 1});
    branch(b, 1, c.root);
    WriteBytes(Path("D.NDX"), b);
    DbRecordError(0, "");
    NdxIndex index(Path("D"));
    ASSERT_TRUE(index.Ok()) << c.what;
    index.SearchKey("Q");
    index.SkipIndex(NdxLast);
    for (int i = 0; i < 30; ++i) index.SkipIndex(NdxPrevious);
    int32_t steps = 0;
    for (index.SkipIndex(NdxFirst); !index.AtEnd() && steps < 100000; index.SkipIndex(NdxNext)) ++steps;
    EXPECT_LT(steps, 100000) << c.what;
    EXPECT_FALSE(index.PositionOnRecord(99)) << c.what;
    EXPECT_FALSE(index.PositionOnRecord(99, "Q")) << c.what;
    index.PositionOnRecord(17, "Q");
    index.InsertKey("B", 26);
    index.SkipIndex(NdxFirst);
    index.DeleteKey();
    index.UpdateIndexKey("C", 27, 0);
    EXPECT_EQ(DbError, 608) << c.what;
    EXPECT_EQ(DbErrorText, ": Ndx_Get") << c.what;
  }
}

class DbTableIndex : public DbaseTest {
 protected:
  void SetUp() override {
    DbaseTest::SetUp();
    WriteText(Path("t.def"), "NAME;C;8;0\nDATUM;D;;\n");
    ASSERT_TRUE(CreateTableFromDefinition(Path("t.def"), Path("T")));
    table = std::make_unique<DbfTable>(Path("T"));
    table->OpenTableFiles();
    const char* rows[][2] = {{"OTTO", "20090101"}, {"ANNA", "20081224"}, {"EMIL", "19991231"}};
    for (auto& row : rows) {
      table->BlankRecord();
      table->PutFieldByName("NAME", row[0]);
      table->PutFieldByName("DATUM", row[1]);
      table->AppendRecord();
    }
  }
  std::vector<int32_t> TableOrder() {
    std::vector<int32_t> order;
    for (table->GoRecord(GoFirst); !table->AtEnd(); table->GoRecord(GoNext))
      order.push_back(table->CurrentRecord());
    return order;
  }
  std::unique_ptr<DbfTable> table;
};

TEST_F(DbTableIndex, WritesKeepEveryOpenIndexCurrent) {
  table->CreateIndex("DATUM", Path("BYDATE"));
  ASSERT_TRUE(table->IndexActive());
  EXPECT_EQ(TableOrder(), (std::vector<int32_t>{3, 2, 1}));
  table->CreateIndex("NAME", Path("BYNAME"));
  EXPECT_EQ(TableOrder(), (std::vector<int32_t>{2, 3, 1}));
  table->OpenIndexList(Path("BYNAME") + ",," + Path("BYDATE"));
  EXPECT_EQ(table->IndexCount(), 2);
  // An append and a changed key reach both indexes.
  table->BlankRecord();
  table->PutFieldByName("NAME", "BERTA");
  table->PutFieldByName("DATUM", "20000101");
  table->AppendRecord();
  table->GoRecord(1);
  table->PutFieldByName("NAME", "AARON");
  table->WriteRecord(1);
  EXPECT_EQ(TableOrder(), (std::vector<int32_t>{1, 2, 4, 3}));
  EXPECT_TRUE(table->FindKey("BERTA"));
  EXPECT_EQ(table->CurrentRecord(), 4);
  EXPECT_FALSE(table->FindKey("ZORRO"));
  table->OpenIndexList(Path("BYDATE"));
  EXPECT_EQ(TableOrder(), (std::vector<int32_t>{3, 4, 2, 1}));
  table->GoRecord(GoLast);
  EXPECT_EQ(table->CurrentRecord(), 1);
  table->GoRecord(GoNext);
  EXPECT_TRUE(table->AtEnd());
  EXPECT_EQ(table->CurrentRecord(), 1);
  // The cached pages reach the disk when the table is closed.
  table->CloseTable();
  DbfTable again(Path("T"));
  again.OpenTableFiles();
  again.OpenIndexList(Path("BYNAME"));
  std::vector<int32_t> order;
  for (again.GoRecord(GoFirst); !again.AtEnd(); again.GoRecord(GoNext))
    order.push_back(again.CurrentRecord());
  EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 4, 3}));
  EXPECT_EQ(DbError, 0);
}

// Equal keys, appended or filled in, follow each other in record order, and
// an append leaves the cursor on the record written.
TEST_F(DbTableIndex, EqualKeysInRecordOrder) {
  table->CreateIndex("NAME", Path("BYNAME"));
  for (int r = 4; r <= 300; ++r) {
    table->BlankRecord();
    table->PutFieldByName("NAME", r % 3 ? "ANNA" : "OTTO");
    table->AppendRecord();
    ASSERT_EQ(table->Index(1).CurrentRecord(), r);
  }
  std::vector<int32_t> expected = {2};
  for (int r = 4; r <= 300; ++r)
    if (r % 3) expected.push_back(r);
  expected.push_back(3);
  expected.push_back(1);
  for (int r = 4; r <= 300; ++r)
    if (r % 3 == 0) expected.push_back(r);
  EXPECT_EQ(TableOrder(), expected);
  table->CreateIndex("NAME", Path("BYNAME"));
  EXPECT_EQ(TableOrder(), expected);
  EXPECT_TRUE(table->FindKey("OTTO"));
  EXPECT_EQ(table->CurrentRecord(), 1);
  EXPECT_EQ(DbError, 0);
}

// Keys longer than 100 bytes are refused before any file is written; a key
// of 100 bytes makes an index that opens again.
TEST_F(DbaseTest, KeysLongerThanAHundredBytesAreRefused) {
  WriteText(Path("l.def"), "LANG;C;255;0\nHUNDERT;C;100;0\nEINS;C;1;0\n");
  ASSERT_TRUE(CreateTableFromDefinition(Path("l.def"), Path("L")));
  DbfTable t(Path("L"));
  t.OpenTableFiles();
  for (int r = 0; r < 40; ++r) {
    t.BlankRecord();
    t.PutFieldByName("LANG", std::string(255, 'x'));
    t.PutFieldByName("HUNDERT", std::string(1, static_cast<char>('A' + r % 26)));
    t.AppendRecord();
  }
  for (const char* expression : {"LANG", "HUNDERT+EINS", "EINS+LANG"}) {
    DbRecordError(0, "");
    t.CreateIndex(expression, Path("X"));
    EXPECT_EQ(DbError, 611) << expression;
    EXPECT_EQ(DbErrorText, std::string(": ") + expression);
    EXPECT_FALSE(t.IndexActive());
    EXPECT_EQ(GetFileAttributesA(Path("X.NDX").c_str()), INVALID_FILE_ATTRIBUTES);
  }
  DbRecordError(0, "");
  t.CreateIndex("HUNDERT", Path("H"));
  EXPECT_EQ(DbError, 0);
  t.CloseIndexes();
  t.OpenIndexList(Path("H"));
  ASSERT_TRUE(t.IndexActive());
  EXPECT_EQ(t.Index(1).KeysPerPage(), 4);
  EXPECT_TRUE(t.FindKey("B"));
  EXPECT_EQ(t.CurrentRecord(), 2);
  EXPECT_EQ(DbError, 0);
}

TEST_F(DbTableIndex, BadKeyExpressions) {
  table->CreateIndex("NAME+NOPE", Path("X"));
  EXPECT_EQ(DbError, 611);
  EXPECT_EQ(DbErrorText, ": NAME+NOPE");
  EXPECT_FALSE(table->IndexActive());
  DbRecordError(0, "");
  table->CreateIndex("NAME", Path("X"));
  EXPECT_EQ(table->Index(1).Expression(), "NAME");
}
