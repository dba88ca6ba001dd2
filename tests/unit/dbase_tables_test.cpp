// dBase tables: creation from a definition file byte for byte, records and
// fields, the header written at close and at the program's end, and damaged
// files refused.
#include <algorithm>

#include "dbase_fixture.h"
#include "services/dbase/db_text.h"
#include "services/dbase/dbf_table.h"
#include "exec/program_end.h"
#include "services/dbase/table_definition.h"

namespace {

Bytes Today() {
  uint8_t d[3];
  DbfToday(d);
  return Bytes(d, d + 3);
}

Bytes Descriptor(const std::string& name, char type, uint8_t length, uint8_t decimals) {
  Bytes d(32, 0);
  std::copy(name.begin(), name.end(), d.begin());
  d[11] = static_cast<uint8_t>(type);
  d[16] = length;
  d[17] = decimals;
  return d;
}

}  // namespace

using DbCreate = DbaseTest;

TEST_F(DbCreate, WritesTheTableAndMemoFileByteForByte) {
  WriteText(Path("k.def"), " name ;c;10;0\r\nkunde_nr;n;8;2\nnotiz;M;;\n");
  ASSERT_TRUE(CreateTableFromDefinition(Path("k.def"), Path("KUNDEN.DAT")));
  Bytes expected = {0x83};
  Bytes today = Today();
  expected.insert(expected.end(), today.begin(), today.end());
  const Bytes rest = {0, 0, 0, 0, 129, 0, 29, 0};
  expected.insert(expected.end(), rest.begin(), rest.end());
  expected.resize(32, 0);
  for (const Bytes& d : {Descriptor("NAME", 'C', 10, 0), Descriptor("KUNDE_NR", 'N', 8, 2),
                         Descriptor("NOTIZ", 'M', 10, 0)})
    expected.insert(expected.end(), d.begin(), d.end());
  expected.push_back(0x0D);
  expected.push_back(0x1A);
  EXPECT_EQ(ReadBytes(Path("KUNDEN.DAT")), expected);
  Bytes memo(513, 0);
  memo[0] = 1;
  memo[512] = 0x1A;
  EXPECT_EQ(ReadBytes(Path("KUNDEN.DBT")), memo);

  DbfTable table(Path("KUNDEN.DAT"));
  ASSERT_TRUE(table.Ok());
  EXPECT_EQ(table.HeaderLength(), 129);
  EXPECT_EQ(table.RecordLength(), 29);
  EXPECT_EQ(table.Field(2).Offset, 11);
  EXPECT_EQ(table.MemoFileName(), Path("KUNDEN.DBT"));
}

TEST_F(DbCreate, DefinitionLinesAndTheirErrors) {
  struct Case { std::string line; int16_t error; std::string text; char type; int length, decimals; };
  const Case cases[] = {
      {"DATUM;D;20;5", 0, "", 'D', 8, 0},
      {"ABC;X;20;0", 0, "", 'C', 20, 0},
      {"ABCDEFGHIJKL;L;;", 0, "", 'L', 1, 0},
      {"NAME;C;30", 603, "!", 0, 0, 0},
      {"PREIS;N;5;6", 604, ": 6", 0, 0, 0},
      {"ANZAHL;N;0", 603, "!", 0, 0, 0},
      {"X;C;256;0", 603, ": 256", 0, 0, 0},
      {"X;N;5;a", 604, ": a", 0, 0, 0},
  };
  for (const Case& c : cases) {
    DbRecordError(0, "");
    WriteText(Path("d.def"), c.line + "\n");
    std::vector<DbfDescriptor> fields;
    const bool ok = ReadTableDefinition(Path("d.def"), fields);
    EXPECT_EQ(ok, c.error == 0) << c.line;
    EXPECT_EQ(DbError, c.error) << c.line;
    if (!ok) {
      EXPECT_EQ(DbErrorText, c.text) << c.line;
      continue;
    }
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0][11], c.type) << c.line;
    EXPECT_EQ(fields[0][16], c.length) << c.line;
    EXPECT_EQ(fields[0][17], c.decimals) << c.line;
  }
  DbRecordError(0, "");
  WriteText(Path("dup.def"), "ABCDEFGHIJ1;C;5;0\nabcdefghij2;C;5;0\n");
  EXPECT_FALSE(CreateTableFromDefinition(Path("dup.def"), Path("DUP")));
  EXPECT_EQ(DbError, 602);
  EXPECT_FALSE(BufFileExists(Path("DUP.DBF")));
  DbRecordError(0, "");
  EXPECT_FALSE(CreateTableFromDefinition(Path("missing.def"), Path("M")));
  EXPECT_EQ(DbError, 601);
  EXPECT_EQ(DbErrorText, ": " + Path("missing.def"));
}

class DbTable : public DbaseTest {
 protected:
  void SetUp() override {
    DbaseTest::SetUp();
    WriteText(Path("t.def"), "NAME;C;10;0\nPREIS;N;8;2\nOK;L;;\n");
    ASSERT_TRUE(CreateTableFromDefinition(Path("t.def"), Path("T")));
  }
  // Appends n records NAME1.., PREIS i * 1.5.
  void Fill(DbfTable& t, int n) {
    for (int i = 1; i <= n; ++i) {
      t.BlankRecord();
      t.PutFieldByName("name", "NAME" + std::to_string(i));
      t.PutNumberField(2, i * 1.5);
      t.AppendRecord();
    }
  }
};

TEST_F(DbTable, RecordsAndFieldsAreWrittenAndReadBack) {
  {
    DbfTable t(Path("T"));
    ASSERT_TRUE(t.Ok());
    t.OpenTableFiles();
    Fill(t, 3);
    t.PutFieldByName("NAME ", "ABCDEFGHIJKL");
    t.WriteRecord(2);
    t.CloseTable();
  }
  Bytes file = ReadBytes(Path("T.DBF"));
  ASSERT_EQ(file.size(), 129u + 3 * 20 + 1);
  EXPECT_EQ(file[4], 3);
  EXPECT_EQ(std::string(file.begin() + 129, file.begin() + 149), " NAME1         1.50 ");
  EXPECT_EQ(std::string(file.begin() + 149, file.begin() + 169), " ABCDEFGHIJ    4.50 ");
  EXPECT_EQ(file.back(), 0x1A);

  DbfTable t(Path("T.DBF"));
  t.OpenTableFiles();
  EXPECT_EQ(t.RecordCount(), 3);
  t.GoRecord(GoLast);
  EXPECT_EQ(t.GetFieldByNumber(1), "NAME3     ");
  EXPECT_EQ(t.GetNumberField(2), 4.5);
  EXPECT_EQ(t.LastField().Name, "PREIS");
  EXPECT_EQ(t.LastField().Decimals, 2);
  t.GoRecord(GoNext);  // past the end: the last record stays
  EXPECT_TRUE(t.AtEnd());
  EXPECT_EQ(t.CurrentRecord(), 3);
  t.GoRecord(GoFirst);
  t.GoRecord(GoPrevious);
  EXPECT_EQ(t.CurrentRecord(), 1);
  EXPECT_FALSE(t.AtEnd());
  t.MarkDeleted();
  t.GoRecord(2);
  t.GoRecord(1);
  EXPECT_TRUE(t.Deleted());
  t.Undelete();
  EXPECT_FALSE(t.Deleted());
  t.GoRecord(9);
  EXPECT_EQ(DbError, 608);
  EXPECT_EQ(DbErrorText, ": Datensatz 9 nicht in der Tabelle gefunden.");
}

TEST_F(DbTable, FieldLookupFailuresRecordTheirErrorsAndClearTheLastField) {
  DbfTable t(Path("T"));
  t.OpenTableFiles();
  t.GetFieldByName("NAME");
  EXPECT_EQ(t.GetFieldByName(" NAME"), "");
  EXPECT_EQ(DbError, 612);
  EXPECT_EQ(t.LastField().Name, "");
  EXPECT_EQ(t.LastField().Type, ' ');
  t.GetFieldByNumber(4);
  EXPECT_EQ(DbError, 613);
  t.PutFieldByName("NOPE", "x");
  EXPECT_EQ(DbErrorText, ": NOPE");
  EXPECT_EQ(DbError, 614);
  t.PutFieldByNumber(0, "x");
  EXPECT_EQ(DbError, 615);
  t.PutNumberField(4, 1);
  EXPECT_EQ(DbErrorText, "627 : Feldnummer zu groß");
  t.PutFieldByNumber(2, "  12x");
  EXPECT_EQ(t.GetNumberField(2), 0);
  EXPECT_EQ(DbErrorText, "620 : Kein numerischer Wert in NumberGetN - 12x");
}

TEST_F(DbTable, EmptyTablesAndDeletingBeforeAnyRead) {
  DbfTable t(Path("T"));
  t.OpenTableFiles();
  t.GoRecord(GoFirst);
  EXPECT_TRUE(t.AtEnd());
  EXPECT_EQ(t.CurrentRecord(), 0);
  t.MarkDeleted();  // nothing read yet: appends a deleted record
  EXPECT_EQ(t.RecordCount(), 1);
  t.GoRecord(1);
  EXPECT_TRUE(t.Deleted());
}

TEST_F(DbTable, UnmodifiedTablesKeepTheirHeader) {
  Bytes before = ReadBytes(Path("T.DBF"));
  before[1] = 71;  // an old date that a close must not rewrite
  WriteBytes(Path("T.DBF"), before);
  {
    DbfTable t(Path("T"));
    EXPECT_EQ(t.LastUpdate4().substr(6), "1971");
    t.OpenTableFiles();
    t.GoRecord(GoFirst);
  }
  EXPECT_EQ(ReadBytes(Path("T.DBF")), before);
}

TEST_F(DbTable, UpdateYearsBeforeAndAfter1970) {
  Bytes file = ReadBytes(Path("T.DBF"));
  const std::pair<uint8_t, std::string> years[] = {{70, "2070"}, {105, "2005"}, {0, "2000"}};
  for (const auto& [byte, year] : years) {
    file[1] = byte;
    file[2] = 12;
    file[3] = 4;
    WriteBytes(Path("T.DBF"), file);
    DbfTable t(Path("T"));
    EXPECT_EQ(t.LastUpdate4(), "04.12." + year);
    EXPECT_EQ(t.LastUpdate(), "04.12." + year.substr(2));
  }
}

TEST_F(DbTable, TablesLeftOpenAreWrittenAtTheProgramsEnd) {
  auto* t = new DbfTable(Path("T"));  // left open, as a program would at END
  t->OpenTableFiles();
  Fill(*t, 5);
  t->CreateIndex("NAME", Path("BYNAME"));
  // The release that the normal end, END and the fatal path all run.
  FreeListAndFileSlots();
  EXPECT_EQ(t->TableState(), DbfTable::Closed);
  DbfTable again(Path("T"));
  again.OpenTableFiles();
  EXPECT_EQ(again.RecordCount(), 5);
  again.GoRecord(5);
  EXPECT_EQ(again.GetFieldByNumber(1), "NAME5     ");
  again.OpenIndexList(Path("BYNAME"));
  again.GoRecord(GoLast);
  EXPECT_EQ(again.CurrentRecord(), 5);
  delete t;
}

TEST_F(DbTable, DamagedTablesAreRefused) {
  {
    DbfTable t(Path("T"));
    t.OpenTableFiles();
    Fill(t, 2);
  }
  const Bytes good = ReadBytes(Path("T.DBF"));  // 129 + 2 x 20 + 0x1A
  ASSERT_EQ(good.size(), 170u);
  auto with = [&](size_t at, std::initializer_list<uint8_t> values) {
    Bytes b = good;
    for (uint8_t v : values) b[at++] = v;
    return b;
  };
  const Bytes damaged[] = {
      with(0, {4}),                                // version
      Bytes(good.begin(), good.begin() + 20),      // cut inside the header
      Bytes(good.begin(), good.begin() + 80),      // cut inside the descriptors
      with(9, {0x7f}),                             // header length beyond the file
      with(10, {5}),                               // fields past the record length
      with(10, {21}),                              // record length beyond the fields
      with(8, {20}),                               // header length below 33
      with(4, {3}),                                // one record more than the file holds
      with(4, {0x40, 0x42, 0x0f, 0}),              // a million records
      with(4, {2, 0, 0, 0x80}),                    // a count with its top bit set
      Bytes(good.begin(), good.begin() + 168),     // the last record cut short
  };
  for (const Bytes& b : damaged) {
    DbRecordError(0, "");
    WriteBytes(Path("BAD.DBF"), b);
    DbfTable t(Path("BAD.DBF"));
    EXPECT_FALSE(t.Ok());
    EXPECT_EQ(DbError, 600);
    EXPECT_EQ(DbErrorText, "157 : Keine dBase III-Datei");
  }
  // The end byte is not needed, and bytes after it do no harm.
  Bytes longer = good;
  longer.insert(longer.end(), 600, 0);
  for (const Bytes& b : {Bytes(good.begin(), good.end() - 1), longer}) {
    DbRecordError(0, "");
    WriteBytes(Path("OK.DBF"), b);
    DbfTable t(Path("OK.DBF"));
    ASSERT_TRUE(t.Ok());
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(DbError, 0);
  }
}
