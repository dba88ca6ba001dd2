// Unit tests of the numbered-file statements and the pending I/O result:
// state letters, text and byte files, long lines, the byte order of the
// byte writers, the refusal of over-long names, and %IORESULT after failures.
#include <gtest/gtest.h>

#include <string>

#include "builtins/numbered_files.h"
#include "core/shortcut_switch.h"
#include "core/system_vars.h"
#include "core/upcalls.h"
#include "exec/input_line.h"
#include "tests/unit/statement_fixture.h"

namespace {

using FileStatements = StatementTest;

TEST_F(FileStatements, TextFileWrittenThroughSlotAndClosed) {
  Stmt(StmtAssign, "#2, \"out.txt\"");
  EXPECT_TRUE(StatementHandled);
  EXPECT_EQ(FileSlot(2).State, '*');
  Stmt(StmtRewrite, "#2");
  EXPECT_EQ(FileSlot(2).State, 'W');
  WriteFileText(2, "eins");
  WriteFileLineEnd(2);
  WriteFileText(2, "zwei");
  Stmt(StmtClose, "#2");
  EXPECT_EQ(FileSlot(2).State, '*');
  EXPECT_EQ(ReadAll("out.txt"), "eins\r\nzwei");
  EXPECT_EQ(ReadAndClearIoResult(), 0);

  Stmt(StmtAppend, "2");
  EXPECT_EQ(FileSlot(2).State, 'A');
  WriteFileText(2, "!");
  Stmt(StmtClose, "#2");
  EXPECT_EQ(ReadAll("out.txt"), "eins\r\nzwei!");

  Stmt(StmtReset, "#2");
  EXPECT_EQ(FileSlot(2).State, 'R');
  std::string line;
  EXPECT_TRUE(ReadFileLine(2, line));
  EXPECT_EQ(line, "eins");
  EXPECT_FALSE(FileAtEnd(2));
  EXPECT_TRUE(ReadFileLine(2, line));
  EXPECT_EQ(line, "zwei!");
  EXPECT_TRUE(FileAtEnd(2));
  EXPECT_EQ(ReadAndClearIoResult(), 0);
}

// INPUT # reads a line whole, or cut to a limit with the rest of the line
// skipped, across the file layer's reading chunks and for each line end.
TEST_F(FileStatements, LineReadWholeOrCutToItsLimit) {
  std::string longLine(100000, ' ');
  for (size_t i = 0; i < longLine.size(); ++i) longLine[i] = char('a' + i % 26);
  WriteAll("long.txt", longLine + "\r\n" + longLine + "\r" + longLine + "\nnext");
  Stmt(StmtAssign, "#2, \"long.txt\"");
  Stmt(StmtReset, "#2");
  std::string line;
  EXPECT_TRUE(ReadFileLine(2, line));
  EXPECT_EQ(line, longLine);
  EXPECT_TRUE(ReadFileLine(2, line, 32767));
  EXPECT_EQ(line, longLine.substr(0, 32767));
  EXPECT_TRUE(ReadFileLine(2, line));
  EXPECT_EQ(line, longLine);
  EXPECT_TRUE(ReadFileLine(2, line, 32767));
  EXPECT_EQ(line, "next");
  EXPECT_TRUE(FileAtEnd(2));
  EXPECT_EQ(ReadAndClearIoResult(), 0);
}

// A long line INPUT reads into a text is held once: the text, a hash value
// and the last INPUT's line share its characters, $INPUT is read without a
// copy, and the next INPUT lets the last line go while the text keeps it.
// With the shortcuts off every holder has a copy of its own.
TEST_F(FileStatements, ALongInputLineIsHeldOnce) {
  const std::string line(100000, 'q');
  WriteAll("long.txt", line + "\r\n" + line + "\r\nend\r\n");
  Upcalls.GetSystemVar = GetSystemVar;  // $INPUT read as the programs read it
  Declare("S$");
  Declare("T$");
  Stmt(StmtAssign, "#2, \"long.txt\"");
  Stmt(StmtReset, "#2");
  Stmt(StmtInput, "#2, S$");
  Stmt(StmtLet, "T$ = $INPUT");
  const TVarText& s = Variable("S$")->Cell->Str;
  const TVarText& t = Variable("T$")->Cell->Str;
  EXPECT_TRUE(s.Get() == line);
  EXPECT_EQ(s.Get().data(), LastInputLine.Get().data());
  EXPECT_EQ(t.Get().data(), s.Get().data());
  Stmt(StmtClose, "#2");
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;

  Stmt(StmtReset, "#2");
  Stmt(StmtInput, "#2, S$");
  Stmt(StmtInput, "#2, T$");
  EXPECT_TRUE(s.Get() == line);
  EXPECT_TRUE(t.Get() == line);
  EXPECT_FALSE(s.IsShared());  // the last line let go of the first line
  EXPECT_EQ(LastInputLine.Get().data(), t.Get().data());
  Stmt(StmtInput, "#2, S$");
  EXPECT_EQ(s.Get(), "end");
  EXPECT_FALSE(t.IsShared());
  EXPECT_LT(LastInputLine.Get().capacity(), line.size());
  Stmt(StmtClose, "#2");

  TakeShortcuts = false;
  Stmt(StmtReset, "#2");
  Stmt(StmtInput, "#2, S$");
  Stmt(StmtLet, "T$ = $INPUT");
  TakeShortcuts = true;
  EXPECT_TRUE(s.Get() == line);
  EXPECT_TRUE(t.Get() == line);
  EXPECT_NE(s.Get().data(), LastInputLine.Get().data());
  EXPECT_NE(t.Get().data(), LastInputLine.Get().data());
  Stmt(StmtClose, "#2");
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  Upcalls.GetSystemVar = DefaultGetSystemVar;
}

// PRINT # writes a long string variable's text from the variable, alone and
// with a text joined to it: afterwards neither the result record nor the
// file's buffer holds a copy of it, and the file holds the items exactly.
TEST_F(FileStatements, PrintOfALongTextLeavesNoCopy) {
  const std::string text(200000, 'a');
  Declare("V$");
  Variable("V$")->Cell->Str.Assign(text);
  Stmt(StmtAssign, "#1, \"long.txt\"");
  Stmt(StmtRewrite, "#1");
  Stmt(StmtPrint, "#1, V$; \"|\"; V$ + \"x\"");
  EXPECT_LT(EvalResult.Text.capacity(), text.size());
  EXPECT_LT(FileSlot(1).Text.Buffer.capacity(), text.size());
  Stmt(StmtPrint, "#1, V$, 7");
  Stmt(StmtClose, "#1");
  EXPECT_EQ(ReadAll("long.txt"), text + "|" + text + "x\r\n" + text + " 7\r\n");
  EXPECT_EQ(ReadAndClearIoResult(), 0);
}

// Data written but never closed reaches the disk when the table is freed
// (program end, fatal error, END), even with a result pending.
TEST_F(FileStatements, FreeingTheTableFlushesOpenFiles) {
  Stmt(StmtAssign, "#1, \"kept.txt\"");
  Stmt(StmtRewrite, "#1");
  WriteFileText(1, "nicht verloren");
  Stmt(StmtAssign, "#3, \"other.bin\"");
  Stmt(StmtOpenRw, "#3");
  Stmt(StmtPutByte, "#3, 65");
  RecordIoResult(IoCode::NotOpen);
  FreeFileSlots();
  EXPECT_EQ(ReadAll("kept.txt"), "nicht verloren");
  EXPECT_EQ(ReadAll("other.bin"), "A");
}

TEST_F(FileStatements, ByteWritersWriteTheirByteOrder) {
  const struct {
    void (*Handler)(TInterpretState&);
    const char* Args;
    std::string Bytes;
  } cases[] = {
      {StmtPutByte, "#1, 300", std::string("\x2C", 1)},
      {StmtPutWord, "#1, 258", std::string("\x02\x01", 2)},
      {StmtPutWord, "#1, 258, 0", std::string("\x02\x01", 2)},
      {StmtPutWord, "#1, 258, 1", std::string("\x01\x02", 2)},
      {StmtPutLong, "#1, 1", std::string("\x01\x00\x00\x00", 4)},
      {StmtPutLong, "#1, 1, 1", std::string("\x00\x00\x00\x01", 4)},
      {StmtPutLong, "#1, -2, 1", std::string("\xFF\xFF\xFF\xFE", 4)},
      {StmtPutChar, "#1, \"AB\"", "AB"},
      {StmtPutChar, "#1, \"\\$4G41\"", "A"},
      {StmtPutChar, "#1, \"\\$414\"", "A"},
      {StmtPutChar, "#1, \"\\$41420D0A\"", "AB\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args);
    DeleteFileA("b.bin");
    Stmt(StmtAssign, "#1, \"b.bin\"");
    Stmt(StmtOpenRw, "#1");
    EXPECT_EQ(FileSlot(1).State, 'O');
    Stmt(c.Handler, c.Args);
    Stmt(StmtClose, "#1");
    EXPECT_EQ(ReadAll("b.bin"), c.Bytes);
    EXPECT_EQ(ReadAndClearIoResult(), 0);
  }
}

TEST_F(FileStatements, OpenRwKeepsAnExistingFileAndSeeks) {
  WriteAll("data.bin", "abcdef");
  Stmt(StmtAssign, "#4, \"data.bin\"");
  Stmt(StmtOpenRw, "#4");
  Stmt(StmtSeek, "#4, 2");
  Stmt(StmtPutChar, "#4, \"XY\"");
  EXPECT_EQ(Fn(FnFilePos, "#4").IntValue, 4);
  EXPECT_EQ(Fn(FnGetFileSize, "4").IntValue, 6);
  Stmt(StmtSeek, "#4, 0");
  EXPECT_EQ(Fn(FnGetByte, "#4").IntValue, 'a');
  EXPECT_EQ(Fn(FnGetWord, "#4").IntValue, 'b' + 256 * 'X');
  EXPECT_EQ(Fn(FnEof, "#4").IntValue, 0);
  EXPECT_EQ(Fn(FnGetChar, "#4, 2").Text, "Ye");
  EXPECT_EQ(Fn(FnGetChar, "#4, 3").Text, std::string("f\0\0", 3));
  EXPECT_EQ(Fn(FnEof, "#4").IntValue, 1);
  EXPECT_EQ(ReadAndClearIoResult(), IoCode::ReadPastEnd);
  Stmt(StmtClose, "#4");
  EXPECT_EQ(ReadAll("data.bin"), "abXYef");
}

TEST_F(FileStatements, GetLongReadsSignedLittleEndian) {
  WriteAll("l.bin", std::string("\xFF\xFF\xFF\xFF\x34\x12", 6));
  Stmt(StmtAssign, "#5, \"l.bin\"");
  Stmt(StmtOpenRw, "#5");
  EXPECT_EQ(Fn(FnGetLong, "#5").IntValue, -1);
  EXPECT_EQ(Fn(FnGetWord, "#5").IntValue, 4660);
  Stmt(StmtClose, "#5");
}

TEST_F(FileStatements, FailedOpenLeavesItsResultForIoResult) {
  Stmt(StmtAssign, "#1, \"missing.txt\"");
  Stmt(StmtReset, "#1");
  EXPECT_EQ(FileSlot(1).State, 'R');  // the letter records the statement
  EXPECT_TRUE(IoResultPending());
  // While the result is pending the file layer does nothing.
  Stmt(StmtAssign, "#2, \"x.txt\"");
  EXPECT_EQ(ReadAndClearIoResult(), 0);  // ASSIGN discarded the old result first
  Stmt(StmtReset, "#1");
  WriteFileText(2, "lost");
  EXPECT_EQ(ReadAndClearIoResult(), IoCode::FileNotFound);
  EXPECT_EQ(ReadAndClearIoResult(), 0);

  Stmt(StmtAssign, "#1, \"no\\\\such\\\\dir\\\\f.txt\"");
  Stmt(StmtRewrite, "#1");
  EXPECT_EQ(ReadAndClearIoResult(), IoCode::PathNotFound);

  Stmt(StmtRewrite, "#7");  // never assigned
  EXPECT_EQ(ReadAndClearIoResult(), IoCode::NotAssigned);
  Stmt(StmtAssign, "#8, \"w.txt\"");
  WriteFileText(8, "x");  // not open
  EXPECT_EQ(ReadAndClearIoResult(), IoCode::NotOpen);
  Stmt(StmtReset, "#8");  // w.txt does not exist
  TakeIoResult();
  WriteAll("w.txt", "");
  Stmt(StmtReset, "#8");
  WriteFileText(8, "x");
  EXPECT_EQ(ReadAndClearIoResult(), IoCode::NotOpenForOutput);
}

TEST_F(FileStatements, OverlongNameIsRefusedNotCut) {
  const std::string name(300, 'n');
  Stmt(StmtAssign, "#1, \"" + name + "\"");
  EXPECT_EQ(FileSlot(1).State, '*');
  EXPECT_EQ(FileSlot(1).Name, name);
  EXPECT_EQ(ReadAndClearIoResult(), IoCode::NameTooLong);
  Stmt(StmtRewrite, "#1");
  EXPECT_EQ(ReadAndClearIoResult(), IoCode::NameTooLong);
  Stmt(StmtOpenRw, "#1");
  EXPECT_EQ(ReadAndClearIoResult(), IoCode::NameTooLong);
  EXPECT_FALSE(Exists(name.substr(0, 255)));
  Stmt(StmtAssign, "#2, \"ok.txt\"");
  Stmt(StmtRewrite, "#2");
  Stmt(StmtRename, "#2, \"" + name + "\"");
  EXPECT_EQ(ReadAndClearIoResult(), IoCode::NameTooLong);
  EXPECT_EQ(Fn(FnAssign, "\"" + name + "\"").IntValue, 3);
  EXPECT_EQ(ReadAndClearIoResult(), IoCode::NameTooLong);
}

TEST_F(FileStatements, FileNumbersOutsideTheTableAreError210) {
  for (const char* args : {"#0", "100", "#-1"}) {
    ErrorNumber = 0;
    Stmt(StmtRewrite, args);
    EXPECT_EQ(ErrorNumber, 210) << args;
  }
  ErrorNumber = 0;
  Fn(FnGetByte, "#0");
  EXPECT_EQ(ErrorNumber, 210);
  ErrorNumber = 0;
  Fn(FnEof, "100");
  EXPECT_EQ(ErrorNumber, 210);
  EXPECT_EQ(EvalResult.IntValue, 1);
}

TEST_F(FileStatements, AssignWithEmptyNameFreesTheSlotOnly) {
  Stmt(StmtAssign, "#3, \"a.txt\"");
  Stmt(StmtAssign, "#3, \"\"");
  EXPECT_EQ(FileSlot(3).State, ' ');
  EXPECT_EQ(FileSlot(3).Name, "a.txt");
  Stmt(StmtClose, "#3");
  EXPECT_EQ(FileSlot(3).State, '*');
  EXPECT_EQ(ReadAndClearIoResult(), 0);
  EXPECT_EQ(Fn(FnFileStatus, "#3").Text, "*");
  EXPECT_EQ(Fn(FnFileName, "#3").Text, "a.txt");
}

TEST_F(FileStatements, AssignFunctionTakesTheFirstFreeNumber) {
  EXPECT_EQ(Fn(FnAssign, "\"\"").IntValue, 1);
  EXPECT_EQ(FileSlot(1).State, ' ');
  Stmt(StmtClose, "#1");
  EXPECT_EQ(Fn(FnAssign, "\"f.txt\"").IntValue, 2);
  EXPECT_EQ(FileSlot(2).State, '*');
  for (int n = 3; n <= 99; ++n) FileSlot(n).State = '*';
  ErrorNumber = 0;
  EXPECT_EQ(Fn(FnAssign, "\"g.txt\"").IntValue, 0);
  EXPECT_EQ(ErrorNumber, 310);
  EXPECT_EQ(ErrorText, "g.txt");
}

}  // namespace
