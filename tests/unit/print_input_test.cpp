// Unit tests of PRINT and INPUT on the main text window: the layout of items
// separated by "," and ";", the field widths of the settings, and typed lines
// read into variables and elements and kept for the INPUT system variables.
#include <gtest/gtest.h>

#include "core/message_table.h"
#include "exec/input_line.h"
#include "exec_fixture.h"
#include "typed_input_fixture.h"

namespace {

class PrintInput : public TypedInputTest<ExecTest> {
 protected:
  static std::string Row(int row) {
    std::string text = testenv::RowText(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

TEST_F(PrintInput, ItemsSeparatorsAndLineEnds) {
  RunProgram({"PRINT 1, 2; 3", "PRINT \"ab\";", "PRINT \"c\",", "PRINT -7, 2.5; 1/3", "PRINT",
              "PRINT \"x\""});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(Row(0), "1 23");
  EXPECT_EQ(Row(1), "abc -7 2.5000000.333333");
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(3), "x");
  EXPECT_EQ(TextCursorY, 4);
  EXPECT_EQ(TextCursorX, 0);
}

TEST_F(PrintInput, FieldWidthsFromTheSettings) {
  Settings.NumWidth = 5;
  Settings.StrWidth = 4;
  Settings.Decimals = 2;
  RunProgram({"PRINT 42", "PRINT \"ab\"", "PRINT 3.14159", "PRINT \"longer\""});
  EXPECT_EQ(Row(0), "   42");
  EXPECT_EQ(Row(1), "  ab");
  EXPECT_EQ(Row(2), " 3.14");
  EXPECT_EQ(Row(3), "longer");
}

TEST_F(PrintInput, PendingFileResultDoesNotSilenceTheScreen) {
  PendingIoResult = IoCode::FileNotFound;
  RunProgram({"PRINT \"seen\""});
  EXPECT_EQ(Row(0), "seen");
  EXPECT_EQ(PendingIoResult, IoCode::FileNotFound);
}

TEST_F(PrintInput, TypedLinesIntoVariablesAndElements) {
  Type("12\r" "abc\r" "2.5\r" "text\r" "five\r" "v\r");
  RunProgram({"DECLARE n%, m%, f!, s$, d$[], HASH h[]", "INPUT n%", "INPUT m%", "INPUT f!",
              "INPUT s$", "INPUT d$[5]", "INPUT h[\"k\"]"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(Value("n%"), "12");
  EXPECT_EQ(Value("m%"), "0");  // no number: 0 without an error
  EXPECT_EQ(Value("f!"), "2.500000");
  EXPECT_EQ(Value("s$"), "text");
  EXPECT_EQ(GetArrayLength(*Array("D$")), 6);
  EXPECT_EQ(Value("d$[5]"), "five");
  EXPECT_EQ(Value("h[\"k\"]"), "v");
  EXPECT_EQ(Row(0), "12");  // the echo, each line on its own row
  EXPECT_EQ(Row(1), "abc");
  EXPECT_EQ(TextCursorY, 6);
}

// Each typed line is kept for $INPUT, %INPUT, &INPUT and !INPUT, whatever
// the target; a failed INPUT keeps the last line's.
TEST_F(PrintInput, TypedLinesAreKeptForTheInputVariables) {
  const struct {
    const char* Target;
    const char* Line;
    int32_t Int;
    double Float;
  } cases[] = {
      {"s$", "$10", 16, 0},   {"n%", "2.5", 0, 2.5},    {"f!", "-3", -3, -3},
      {"d%[2]", "abc", 0, 0}, {"r#.n&", "1e2", 0, 100}, {"h[\"k\"]", "7", 7, 7},
  };
  for (const auto& c : cases) {
    Type(std::string(c.Line) + "\r");
    RunProgram({"STRUCT REC = n&", "DECLARE s$, n%, f!, d%[], HASH h[], r#", "DIM r#, REC",
                std::string("INPUT ") + c.Target});
    EXPECT_EQ(ErrorNumber, 0) << c.Target << ": " << ErrorText;
    EXPECT_EQ(LastInputLine.Get(), c.Line) << c.Target;
    EXPECT_EQ(LastInputInt, c.Int) << c.Target;
    EXPECT_EQ(LastInputLong, c.Int) << c.Target;
    EXPECT_EQ(LastInputFloat, c.Float) << c.Target;
  }
  Type("x\r");
  PendingIoResult = IoCode::FileNotFound;
  RunProgram({"DECLARE s$", "INPUT s$"});
  EXPECT_EQ(ErrorNumber, Err::FileNotReadable);
  EXPECT_EQ(LastInputLine.Get(), "7");
  EXPECT_EQ(LastInputInt, 7);
}

TEST_F(PrintInput, InputErrors) {
  const struct {
    std::vector<std::string> Lines;
    int Error;
  } cases[] = {
      {{"INPUT nothere%"}, Err::VarNotDeclared},
      {{"DECLARE q²", "INPUT q²"}, Err::InputTypeUnsupported},
      {{"DECLARE d%[]", "INPUT d%[1, 2]"}, Err::DynamicArrayOneDim},
      {{"DECLARE a%[2]", "INPUT a%[3]"}, Err::NoSuchElement},
      {{"DECLARE s$", "INPUT #0, s$"}, 210},
  };
  for (const auto& c : cases) {
    RunProgram(c.Lines);
    EXPECT_EQ(ErrorNumber, c.Error) << c.Lines.back();
  }
  Type("x\r");
  PendingIoResult = IoCode::FileNotFound;  // left by a file statement nobody checked
  RunProgram({"DECLARE s$", "INPUT s$"});
  EXPECT_EQ(ErrorNumber, Err::FileNotReadable);
  EXPECT_EQ(PendingIoResult, 0);
}

}  // namespace
