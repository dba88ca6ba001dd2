// The buffered file layer, the pending dBase error and the text helpers.
#include "dbase_fixture.h"
#include "services/dbase/buffered_file.h"
#include "services/dbase/db_text.h"

using DbFileLayer = DbaseTest;

// BufReset sets the record size, and from then on indexes, counts and the file size are in
// records, here of 33 bytes.
TEST_F(DbFileLayer, ReadsFromTheBufferOnlyWhenTheWholeRangeIsInside) {
  Bytes data(40000);
  // The pattern repeats only after 256 bytes, so neighbouring records differ and a read from a
  // wrong record shows up.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  WriteBytes(Path("f.bin"), data);
  BufferedFile f;
  BufOpenFile(f, Path("f.bin"), TableBufferSize);
  ASSERT_TRUE(BufReset(f, 33));
  uint8_t rec[33];
  ASSERT_EQ(BufRead(f, 0, rec, 1), 1);
  EXPECT_EQ(f.Start, 0);
  EXPECT_EQ(f.Valid, 32768);
  // Record 992 ends at byte 32,769: a miss that refills from its start.
  ASSERT_EQ(BufRead(f, 992, rec, 1), 1);
  EXPECT_EQ(f.Start, 992 * 33);
  EXPECT_EQ(0, memcmp(rec, &data[992 * 33], 33));
  // A negative index continues after the last read.
  ASSERT_EQ(BufRead(f, -1, rec, 1), 1);
  EXPECT_EQ(0, memcmp(rec, &data[993 * 33], 33));
  // A short read at the end returns the whole records only.
  uint8_t two[66];
  // 1212 records fill 39996 bytes, so record 1212 has only 4 bytes left and doesn't count.
  EXPECT_EQ(BufRead(f, 40000 / 33, two, 2), 0);
  EXPECT_EQ(BufFileSize(f), 40000 / 33);
}

TEST_F(DbFileLayer, WritesReachTheFileAndNeverLeaveStaleBytesInTheBuffer) {
  WriteBytes(Path("w.bin"), Bytes(100, 'a'));
  BufferedFile f;
  BufOpenFile(f, Path("w.bin"), 64);
  // With a record size of 1, the indexes below are byte offsets.
  ASSERT_TRUE(BufReset(f, 1));
  uint8_t b[10];
  BufRead(f, 0, b, 10);  // buffers bytes 0..63
  BufWrite(f, 10, "xyz", 3);
  BufRead(f, 10, b, 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b), 3), "xyz");
  // Partly inside and partly outside the buffered range.
  BufWrite(f, 60, "12345678", 8);
  // Bytes 60 to 63 lie inside the range buffered first, so a write that bypassed the buffer would
  // show here as "aaaa".
  BufRead(f, 60, b, 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b), 4), "1234");
  // Closing comes first, so that the check of the disk below sees the finished file.
  BufCloseFile(f);
  Bytes disk = ReadBytes(Path("w.bin"));
  EXPECT_EQ(std::string(disk.begin() + 58, disk.begin() + 70), "aa12345678aa");
}

TEST_F(DbFileLayer, FailuresKeepTheWholeFileNameAndTheFirstError) {
  const std::string name = Path(std::string(70, 'n').append(".dbf"));
  BufferedFile f;
  BufOpenFile(f, name, 2048);
  // The missing file is noticed here, not in BufOpenFile, and the error text carries the full
  // path.
  EXPECT_FALSE(BufReset(f, 1));
  EXPECT_EQ(DbError, 601);
  EXPECT_EQ(DbErrorText, ": " + name + " (Reset)");
  BufOpenFile(f, Path("nodir\\x.dbf"), 2048);
  EXPECT_FALSE(BufReset(f, 1));  // a second I/O failure changes nothing
  EXPECT_EQ(DbErrorText, ": " + name + " (Reset)");
  EXPECT_FALSE(BufFileExists(""));
  EXPECT_FALSE(BufFileExists(name));
}

// Each case runs while the error of the case before is pending, which shows the replacement.
// Number 600 puts the code in front of the text, and an empty detail leaves "!" in place of the
// colon and detail.
TEST(DbErrors, CodesMapToMessagesAndEngineErrorsReplaceAPendingOne) {
  struct Case { int32_t code; std::string detail; int16_t number; std::string text; };
  const Case cases[] = {
      {157, "Keine dBase III-Datei", 600, "157 : Keine dBase III-Datei"},
      {800, "DEF.TXT", 601, ": DEF.TXT"},
      {100, "Ndx_Get", 608, ": Ndx_Get"},
      {602, "NAME", 612, ": NAME"},
      {605, "9", 615, ": 9"},
      {801, "A", 602, ": A"},
      {803, "", 604, "!"},
      {5, "", 600, "5 !"},
  };
  for (const Case& c : cases) {
    DbRecordError(c.code, c.detail);
    EXPECT_EQ(DbError, c.number) << c.code;
    EXPECT_EQ(DbErrorText, c.text) << c.code;
  }
  // The last case left 600 pending, and an I/O error doesn't displace it.
  DbRecordIoError(2, "x");
  EXPECT_EQ(DbError, 600);
  // Code 0 clears number and text. The pending error is shared by all tests, so this also leaves
  // none behind.
  DbRecordError(0, "");
  EXPECT_EQ(DbError, 0);
  EXPECT_EQ(DbErrorText, "");
}

TEST(DbText, HelpersAndDecimalConversion) {
  EXPECT_EQ(DbTrimRight(std::string(32, ' ')), "");
  EXPECT_EQ(DbUpper("kunde_nr9ä"), "KUNDE_NR9ä");
  const uint8_t bytes[] = {'A', 'B', 0, 'C'};
  EXPECT_EQ(DbFromZeroTerminated(bytes, 4), "AB");
  // No zero byte lies within the first two, and the result is then empty, not "AB".
  EXPECT_EQ(DbFromZeroTerminated(bytes, 2), "");
  int32_t bad = 0;
  EXPECT_EQ(DbDecimalToDouble("1.5E3", bad), 1500.0);
  EXPECT_EQ(bad, 0);
  const double negativeZero = DbDecimalToDouble("-0", bad);
  // -0 compares equal to 0, so only the sign bit shows that the minus survived.
  EXPECT_TRUE(negativeZero == 0 && std::signbit(negativeZero));
  EXPECT_EQ(DbDecimalToDouble("12a", bad), 12.0);
  // The bad position counts from 1, with 0 for a good text; the number read before it, 12, is
  // still returned.
  EXPECT_EQ(bad, 3);
  EXPECT_EQ(DbDecimalToDouble("   -2.25e-1", bad), -0.225);
  EXPECT_EQ(DbFormatNumber(3.14159, 8, 2), "    3.14");
}
