// Unit tests of the whole-file and directory statements: ERASE, RENAME,
// COPY, SETFATTR, BLOCKWRITE, READTEXT, BLOCKREAD, MKDIR, RMDIR, CHDIR, and
// the name queries FILESIZE, FILEEXISTS, DIREXISTS.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "builtins/numbered_files.h"
#include "tests/unit/statement_fixture.h"

namespace {

using FileOperations = StatementTest;

// Shared memory behind the areas given out by GiveArea. It keeps its content from one test to the
// next, so tests that compare bytes fill it first.
uint8_t Block[64];

TEST_F(FileOperations, EraseLeavesAFailureAsPendingResult) {
  WriteAll("gone.txt", "x");
  Stmt(StmtErase, "\"gone.txt\"");
  EXPECT_FALSE(Exists("gone.txt"));
  EXPECT_EQ(ReadAndClearIoResult(), 0);
  // The second ERASE finds no file. That shows as an I/O result, while ErrorNumber stays 0 to the
  // end of the test. The result is read after each step because a pending one stops the file
  // layer.
  Stmt(StmtErase, "\"gone.txt\"");
  EXPECT_EQ(ReadAndClearIoResult(), IoCode::FileNotFound);
  // By file number: the slot's name.
  WriteAll("slot.txt", "x");
  Stmt(StmtAssign, "#6, \"slot.txt\"");
  Stmt(StmtErase, "#6");
  EXPECT_FALSE(Exists("slot.txt"));
  EXPECT_EQ(ErrorNumber, 0);
}

TEST_F(FileOperations, RenameMovesTheFileAndBothBindings) {
  WriteAll("old.txt", "inhalt");
  Stmt(StmtAssign, "#1, \"old.txt\"");
  Stmt(StmtRename, "#1, \"new.txt\"");
  EXPECT_EQ(ReadAndClearIoResult(), 0);
  EXPECT_EQ(ReadAll("new.txt"), "inhalt");
  EXPECT_EQ(FileSlot(1).Name, "new.txt");
  // OPENRW creates a file that does not exist. Had the byte file kept the old name, it would open
  // an empty old.txt here, so the size of 6 and the absence of old.txt together prove that its
  // name was changed too.
  Stmt(StmtOpenRw, "#1");
  EXPECT_EQ(Fn(FnGetFileSize, "#1").IntValue, 6);
  Stmt(StmtClose, "#1");
  EXPECT_FALSE(Exists("old.txt"));

  Stmt(StmtAssign, "#2, \"absent.txt\"");
  Stmt(StmtRename, "#2, \"other.txt\"");
  EXPECT_EQ(ReadAndClearIoResult(), IoCode::FileNotFound);
  EXPECT_EQ(FileSlot(2).Name, "other.txt");  // stored in either case
}

TEST_F(FileOperations, CopyOverwritesAndReportsAMissingSource) {
  WriteAll("a.txt", "A");
  WriteAll("b.txt", "old");
  Stmt(StmtCopy, "\"a.txt\" > \"b.txt\"");
  EXPECT_EQ(ReadAll("b.txt"), "A");
  EXPECT_EQ(ErrorNumber, 0);
  // A missing source is a program error with the source name as its detail, not an I/O result as
  // with ERASE.
  Stmt(StmtCopy, "\"none.txt\" > \"c.txt\"");
  EXPECT_EQ(ErrorNumber, 308);
  EXPECT_EQ(ErrorText, "none.txt");
}

TEST_F(FileOperations, SetFAttrNeedsAnExistingFile) {
  WriteAll("r.txt", "x");
  Stmt(StmtSetFAttr, "\"r.txt\", 1");
  EXPECT_TRUE(GetFileAttributesA("r.txt") & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(Fn(FnGetFAttr, "\"r.txt\"").IntValue & 1, 1);
  // The read-only attribute is taken off again, since Windows refuses to delete a file that has
  // it.
  Stmt(StmtSetFAttr, "\"r.txt\", 0");
  Stmt(StmtSetFAttr, "\"no.txt\", 0");
  EXPECT_EQ(ErrorNumber, 300);
  EXPECT_EQ(ErrorText, "no.txt");
}

TEST_F(FileOperations, BlockWriteChecksTheAreaBeforeWriting) {
  for (int i = 0; i < 12; ++i) Block[i] = uint8_t('a' + i);
  GiveArea("BUF#", Block, 12);
  // Offset 10 plus length 5 gives 15, past the 12 bytes of the area. The check must come before
  // the file is opened, or an empty part.bin would be left behind.
  Stmt(StmtBlockWrite, "\"part.bin\", buf#, 10, 5");
  EXPECT_EQ(ErrorNumber, 207);
  EXPECT_FALSE(Exists("part.bin"));
  ErrorNumber = 0;
  Stmt(StmtBlockWrite, "\"part.bin\", buf#, 2, 3");
  EXPECT_EQ(ReadAll("part.bin"), "cde");
  Stmt(StmtBlockWrite, "\"all.bin\", buf#");
  EXPECT_EQ(ReadAll("all.bin"), "abcdefghijkl");
  EXPECT_EQ(ErrorNumber, 0);
  // To a number: at the byte file's position.
  Stmt(StmtAssign, "#1, \"num.bin\"");
  Stmt(StmtOpenRw, "#1");
  // The byte 90 is the letter Z and moves the position to 1, so the two bytes of the area land
  // behind it and give Zab.
  Stmt(StmtPutByte, "#1, 90");
  Stmt(StmtBlockWrite, "#1, buf#, 0, 2");
  Stmt(StmtClose, "#1");
  EXPECT_EQ(ReadAll("num.bin"), "Zab");
  Stmt(StmtBlockWrite, "\"no\\\\dir\\\\x.bin\", buf#");
  EXPECT_EQ(ErrorNumber, 301);
}

// An area never DIMensioned is error 243 when read, as everywhere else, and
// BLOCKWRITE then writes nothing in any form: no file is created or
// emptied, and nothing goes to a numbered file. An error pending from
// before stays the pending one and stops the write as well.
TEST_F(FileOperations, BlockWriteFromAnAreaWithoutBlockWritesNothing) {
  // The variable is declared but gets no memory from GiveArea, which is the state these cases
  // need.
  Declare("z#");
  WriteAll("kept.bin", "alt");
  Stmt(StmtAssign, "#1, \"num.bin\"");
  Stmt(StmtOpenRw, "#1");
  // The rows with length 0 matter because opening kept.bin for writing would empty it even if no
  // byte followed. The value 999 stands for an error from an earlier statement, which must
  // survive.
  const struct {
    const char* args;
    int32_t pendingBefore;
  } cases[] = {
      {"\"z.bin\", z#, 0, 1", 0}, {"\"z.bin\", z#", 0},     {"\"kept.bin\", z#, 0, 0", 0},
      {"\"kept.bin\", z#", 0},    {"#1, z#, 0, 1", 0},       {"#1, z#", 0},
      {"\"z.bin\", z#", 999},     {"\"kept.bin\", z#, 0, 0", 999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    ErrorNumber = c.pendingBefore;
    Stmt(StmtBlockWrite, c.args);
    EXPECT_EQ(ErrorNumber, c.pendingBefore ? c.pendingBefore : 243);
    EXPECT_FALSE(Exists("z.bin"));
    EXPECT_EQ(ReadAll("kept.bin"), "alt");
  }
  ErrorNumber = 0;
  // The byte file is still open and at position 0. If a refused write had put anything into it,
  // the file would hold more than this one Z.
  Stmt(StmtPutByte, "#1, 90");
  Stmt(StmtClose, "#1");
  EXPECT_EQ(ReadAll("num.bin"), "Z");
  // A plain number as the area has size 0: only an empty write passes.
  Declare("n&");
  Stmt(StmtBlockWrite, "\"n.bin\", n&, 0, 1");
  EXPECT_EQ(ErrorNumber, 207);
  EXPECT_FALSE(Exists("n.bin"));
}

TEST_F(FileOperations, BlockReadFillsThePartOfTheArea) {
  std::memset(Block, '.', sizeof Block);
  GiveArea("BUF#", Block, 10);
  WriteAll("twenty.bin", "0123456789ABCDEFGHIJ");
  // Without a range the whole file is asked for, and its 20 bytes do not fit into 10.
  Fn(FnBlockRead, "\"twenty.bin\", buf#");
  EXPECT_EQ(ErrorNumber, 207);
  ErrorNumber = 0;
  // Offset and length refer to the area, while reading starts at the beginning of the file: 01234
  // goes to the bytes 5 to 9, and the first five keep their dots.
  EXPECT_EQ(Fn(FnBlockRead, "\"twenty.bin\", buf#, 5, 5").IntValue, 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(Block), 10), ".....01234");
  Fn(FnBlockRead, "\"none.bin\", buf#, 0, 1");
  EXPECT_EQ(ErrorNumber, 300);
}

TEST_F(FileOperations, ReadTextJoinsLinesAndStopsBeforeTheLimit) {
  WriteAll("t.txt", "ab\r\ncd\nef");
  std::memset(Block, 'x', sizeof Block);
  GiveArea("T#", Block, 64);
  Stmt(StmtReadText, "t#, \"t.txt\"");
  EXPECT_EQ(ErrorNumber, 0);
  // The three kinds of line end in the file, including the missing last one, all become CR LF. The
  // comparison stops at a zero byte, which READTEXT must write itself because the area was filled
  // with x.
  EXPECT_STREQ(reinterpret_cast<char*>(Block), "ab\r\ncd\r\nef\r\n");
  // Size 10: limit 7; "ab" (0+2 < 7) fits, "cd" (4+2 < 7) fits, "ef" (8) not.
  GiveArea("S#", Block, 10);
  // The limit leaves room for CR LF and the closing zero: cd ends at 6, its line end at 8, and the
  // zero makes 9 of 10 bytes. The area still holds the longer text of the first call, so a missing
  // zero would let ef show.
  Stmt(StmtReadText, "s#, \"t.txt\"");
  EXPECT_EQ(ErrorNumber, 244);
  EXPECT_STREQ(reinterpret_cast<char*>(Block), "ab\r\ncd\r\n");
}

TEST_F(FileOperations, ReadTextErrors) {
  GiveArea("T#", Block, 64);
  Declare("n%");
  Stmt(StmtReadText, "n%, \"t.txt\"");
  EXPECT_EQ(ErrorNumber, 121);
  ErrorNumber = 0;
  Stmt(StmtReadText, "t#, \"missing.txt\"");
  EXPECT_EQ(ErrorNumber, 300);
  EXPECT_EQ(ErrorText, "missing.txt");
  // READTEXT turns the failed open into error 300 and uses up the I/O result, so nothing is left
  // to block the next file statement.
  EXPECT_FALSE(IoResultPending());
  ErrorNumber = 0;
  Declare("e#");
  WriteAll("t.txt", "x");
  Stmt(StmtReadText, "e#, \"t.txt\"");
  EXPECT_EQ(ErrorNumber, 243);
}

// A result left pending by an earlier statement is not cleared before the
// open: READTEXT ends with error 300 and leaves the area as it was.
TEST_F(FileOperations, ReadTextFailsOnAnEarlierPendingResult) {
  WriteAll("t.txt", "ok");
  std::memset(Block, 'x', sizeof Block);
  GiveArea("T#", Block, 64);
  // ASSIGN discards an older result, so the failing RESET after it is what leaves one pending.
  Stmt(StmtAssign, "#1, \"missing.txt\"");
  Stmt(StmtReset, "#1");
  ASSERT_TRUE(IoResultPending());
  Stmt(StmtReadText, "t#, \"t.txt\"");
  EXPECT_EQ(ErrorNumber, 300);
  EXPECT_EQ(ErrorText, "t.txt");
  EXPECT_FALSE(IoResultPending());
  EXPECT_EQ(Block[0], 'x');
}

TEST_F(FileOperations, DirectoryStatements) {
  // The path is escaped twice, once for C++ and once for the string of the tested language, so
  // four backslashes here are one in the path. MKDIR creates the missing parent directories as
  // well.
  Stmt(StmtMkDir, "\"a\\\\b\\\\c\"");
  EXPECT_EQ(ReadAndClearIoResult(), 0);
  EXPECT_EQ(Fn(FnDirExists, "\"a\\\\b\\\\c\"").IntValue, 1);
  Stmt(StmtMkDir, "\"a\\\\b\"");  // exists: nothing to do
  EXPECT_EQ(ReadAndClearIoResult(), 0);
  // From here on relative names start in a, so b\c below means a\b\c. CHDIR and RMDIR both accept
  // a closing backslash.
  Stmt(StmtChDir, "\"a\\\\\"");
  EXPECT_EQ(ReadAndClearIoResult(), 0);
  Stmt(StmtRmDir, "\"b\\\\c\\\\\"");
  EXPECT_EQ(ReadAndClearIoResult(), 0);
  EXPECT_FALSE(Exists("b\\c"));
  Stmt(StmtRmDir, "\"b\\\\c\"");
  EXPECT_EQ(ReadAndClearIoResult(), IoCode::FileNotFound);
  Stmt(StmtChDir, "\"nowhere\"");
  EXPECT_EQ(ReadAndClearIoResult(), IoCode::FileNotFound);
  // An empty name counts as handled and leaves no I/O result.
  Stmt(StmtRmDir, "\"\"");
  EXPECT_TRUE(StatementHandled);
  EXPECT_EQ(ReadAndClearIoResult(), 0);
}

TEST_F(FileOperations, NameQueries) {
  WriteAll("five.txt", "12345");
  CreateDirectoryA("sub", nullptr);
  EXPECT_EQ(Fn(FnFileSize, "\"five.txt\"").Int64Value, 5);
  // A directory gives -2 and a missing file -1, both with error 209. The error is cleared in
  // between so that the second call has to raise it anew.
  EXPECT_EQ(Fn(FnFileSize, "\"sub\"").IntValue, -2);
  EXPECT_EQ(ErrorNumber, 209);
  ErrorNumber = 0;
  EXPECT_EQ(Fn(FnFileSize, "\"none\"").Int64Value, -1);
  EXPECT_EQ(ErrorNumber, 209);
  EXPECT_EQ(Fn(FnFileExists, "\"five.txt\"").IntValue, 1);
  EXPECT_EQ(Fn(FnFileExists, "\"sub\"").IntValue, 0);
  EXPECT_EQ(Fn(FnDirExists, "\"sub\"").IntValue, 1);
  EXPECT_EQ(Fn(FnDirExists, "\"five.txt\"").IntValue, 0);
  Stmt(StmtAssign, "#9, \"five.txt\"");
  // The slot number stands for its file name, and the file need not be open. The date has 8
  // characters; the time ends in :00 from its ninth character on.
  EXPECT_EQ(Fn(FnGetFDate, "#9").Text.size(), 8u);
  EXPECT_EQ(Fn(FnGetFTime, "\"five.txt\"").Text.substr(8), ":00");
}

}  // namespace
