// Unit tests of the evaluator reading compiled code: operators by code and
// precedence, literals and numbers, variables, array and hash elements, the
// terminators and modes, the operand scanner over binary operands, subscripts
// and the skip to the next argument, and where the coded spelling is read
// otherwise than the source spelling.
#include <gtest/gtest.h>

#include "core/settings.h"
#include "code_eval_fixture.h"
#include "core/hashes.h"
#include "core/message_table.h"

namespace {

using std::string;

// A number is checked by its double form, a string by its text.
struct ValueCase {
  const char* Expression;
  double Number;
  const char* Text;
  uint8_t Type;
};

TEST_F(CodeEvalTest, OperatorsGiveTheirValueAndType) {
  const ValueCase cases[] = {
      {"2 + 3 * 4", 14, nullptr, VT_INT64},
      {"2 ^ 3 ^ 2", 64, nullptr, VT_FLOAT},       // equal precedence: left first
      {"\"10\" + 5", 15, nullptr, VT_INT64},      // R is no string: a sum
      {"5 + \"10\"", 0, "510", VT_STRING},        // R is a string: joined
      {"7 \\ 2", 3, nullptr, VT_INT64},
      {"7 / 2", 3.5, nullptr, VT_FLOAT},
      {"(1 + 2) * 3", 9, nullptr, VT_INT64},
      {"2 * (3 + 4) - 1", 13, nullptr, VT_INT64},
      {"10 MOD 3 + 1", 2, nullptr, VT_INT64},
      {"(1 < 2) AND (3 > 2)", 1, nullptr, VT_INT},
      {"1 = 2 AND 3", 1, nullptr, VT_INT},         // AND binds before "="
      {"1 AND 0.5", 0, nullptr, VT_INT},          // the right side by its integer form
      {"0.5 AND 1", 1, nullptr, VT_INT},
      {"0 OR 0", 0, nullptr, VT_INT},
      {"3 <> 4", 1, nullptr, VT_INT},
      {"3 >= 4", 0, nullptr, VT_INT},
      {"4 <= 4", 1, nullptr, VT_INT},
      {"4 == 4", 1, nullptr, VT_INT},
      {"\"abc\" < \"abd\"", 1, nullptr, VT_INT},
      {"6 & 3", 2, nullptr, VT_INT64},
      {"6 | 3", 7, nullptr, VT_INT64},
      {"1 << 4", 16, nullptr, VT_INT64},
      {"256 >> 4", 16, nullptr, VT_INT64},
      {"\"a\" $ 1", 0, "a1", VT_STRING},
      {"200 +% 10", 220, nullptr, VT_FLOAT},
      {"200 -% 10", 180, nullptr, VT_FLOAT},
      {"200 *% 10", 20, nullptr, VT_FLOAT},
      {"20 /% 200", 10, nullptr, VT_FLOAT},
      {"-\"x\"", 0, "-x", VT_STRING},             // no error, "-" put in front
      {"-(2 + 3)", -5, nullptr, VT_INT64},
      {"1E-5 * 100000", 1, nullptr, VT_FLOAT},    // 1E-5 is one number
      {"2.5", 2.5, nullptr, VT_FLOAT},
  };
  for (const ValueCase& c : cases) {
    const TRPar& r = Eval(c.Expression);
    if (c.Text) EXPECT_EQ(r.Text, c.Text) << c.Expression;
    else EXPECT_DOUBLE_EQ(r.FloatValue, c.Number) << c.Expression;
    EXPECT_EQ(r.ValueType, c.Type) << c.Expression;
    EXPECT_EQ(ErrorNumber, 0) << c.Expression;
    EXPECT_TRUE(StatementArgs.empty()) << c.Expression;
  }
}

TEST_F(CodeEvalTest, OperatorErrors) {
  const struct {
    const char* Expression;
    int32_t Error;
  } cases[] = {
      {"1 / 0", Err::DivisionByZero},
      {"1 \\ 0", Err::DivisionByZero},
      {"1 MOD 0", Err::DivisionByZero},
      {"20 /% 0", Err::DivisionByZero},
      {"(-8) ^ 0.5", Err::BadFunctionValue},
  };
  for (const auto& c : cases) {
    Eval(c.Expression);
    EXPECT_EQ(ErrorNumber, c.Error) << c.Expression;
  }
  // An operator where an operand belongs is reported and skipped.
  EvalCoded("*3");
  EXPECT_EQ(ErrorNumber, Err::BadOperator);
  EXPECT_EQ(EvalResult.Text, "3");
}

TEST_F(CodeEvalTest, EveryEvaluationTakesTextOrStops) {
  // A colon or an operator-code byte where an operand belongs (a trailing
  // ":" that the compiler codes, a stray byte of a damaged file) is error
  // 157 and skipped, so reading item after item, as PRINT does, ends.
  const std::string texts[] = {":",       "1:",           "\"\":",    "\x15",
                               "1\x15",   "\x15U",        "\x15U4|1", "1,\x15?|,2",
                               "(1):",    "@\x96\"a\"):"};
  for (const std::string& text : texts) {
    StatementArgs = text;
    ErrorNumber = 0;
    LastItemFlag = 0;
    for (int i = 0; i < 10 && !StatementArgs.empty(); ++i) {
      const size_t before = StatementArgs.size();
      EvalParam(params_, TermListItem, EvalMode::Any);
      ASSERT_LT(StatementArgs.size(), before) << ::testing::PrintToString(text);
    }
    EXPECT_TRUE(StatementArgs.empty()) << ::testing::PrintToString(text);
    EXPECT_EQ(ErrorNumber, Err::BadOperator) << ::testing::PrintToString(text);
  }
}

TEST_F(CodeEvalTest, ArgumentsEndAtTheirTerminator) {
  StatementArgs = Coded("1 + 2, \"a,b\", (3, 4)");
  ErrorNumber = 0;
  EvalParam(params_, ',', EvalMode::Any);
  EXPECT_EQ(EvalResult.Text, "3");
  EXPECT_EQ(EvalResult.Delimiter, ',');
  EXPECT_TRUE(EvalParam(params_, ',', EvalMode::Any));  // a literal
  EXPECT_EQ(EvalResult.Text, "a,b");
  EXPECT_FALSE(EvalParam(params_, TermRest, EvalMode::Any));
  EXPECT_TRUE(StatementArgs.empty());
  EXPECT_EQ(ErrorNumber, 0);

  // An empty argument, or one that is only the terminator, is missing.
  EvalCoded("", ',');
  EXPECT_EQ(ErrorNumber, Err::TooFewParams);
  EvalCoded(",5", ',');
  EXPECT_EQ(ErrorNumber, Err::TooFewParams);
  EXPECT_EQ(StatementArgs, "5");
}

TEST_F(CodeEvalTest, ListItemsAndSingleOperands) {
  StatementArgs = Coded("1, 2 + 3; 4");
  LastItemFlag = 0;
  EvalParam(params_, TermListItem, EvalMode::Any);
  EXPECT_EQ(EvalResult.Text, "1");
  EXPECT_EQ(LastItemFlag, 0);
  EvalParam(params_, TermListItem, EvalMode::Any);
  EXPECT_EQ(EvalResult.Text, "5");
  EXPECT_EQ(EvalResult.Delimiter, ';');
  EvalParam(params_, TermListItem, EvalMode::Any);
  EXPECT_EQ(EvalResult.Text, "4");
  EXPECT_EQ(LastItemFlag, 1);
  EXPECT_EQ(EvalResult.Delimiter, ' ');

  // "o": one operand, the character after it is the delimiter; no operator.
  EvalCoded("7+1", TermOneOperand);
  EXPECT_EQ(EvalResult.Text, "7");
  EXPECT_EQ(EvalResult.Delimiter, '+');
  EXPECT_EQ(StatementArgs, "1");
  // A name that begins with "o" is an operand, not the terminator.
  EvalCoded("ok%,1", TermOneOperand);
  EXPECT_EQ(ErrorNumber, Err::VarNotDeclared);
  EXPECT_EQ(EvalResult.Delimiter, ',');
  EXPECT_EQ(StatementArgs, "1");
}

TEST_F(CodeEvalTest, StringLiteralsUnderEscape) {
  Settings.Escape = 1;
  EXPECT_EQ(Eval("\"a\\tb\"").Text, "a\tb");
  EXPECT_TRUE(literal_);
  // Mode 9 keeps the escapes for the caller: only "\\" becomes one.
  EXPECT_EQ(Eval("\"c:\\\\dir\\new\"", "", TermRest, EvalMode::RawString).Text, "c:\\dir\\new");
  Settings.Escape = 0;
  EXPECT_EQ(Eval("\"a\\tb\"").Text, "a\\tb");
  // The last operand decides whether the value was a literal.
  Eval("1 + \"2\"");
  EXPECT_TRUE(literal_);
  Eval("\"2\" + 1");
  EXPECT_FALSE(literal_);
}

TEST_F(CodeEvalTest, SimpleVariablesAndModes) {
  const std::string coded = Coded("n% + 1");  // loads an empty program
  VarTable[size_t(AddVariable("N%", TypeChar::Int))].Cell->Int = 41;
  VarTable[size_t(AddVariable("S$", TypeChar::String))].Cell->Str.Assign("hi");
  EXPECT_EQ(EvalCoded(coded).Text, "42");
  EXPECT_EQ(EvalCoded("s$").Text, "hi");

  EvalCoded("n%", TermRest, EvalMode::String);
  EXPECT_EQ(ErrorNumber, Err::WrongParamType);
  EXPECT_EQ(ErrorText, "n%");
  const TRPar& reference = EvalCoded("n%", TermRest, EvalMode::Reference);
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(reference.ValueType, VT_REFERENCE);
  EXPECT_EQ(*reinterpret_cast<int32_t*>(uintptr_t(uint32_t(reference.IntValue))), 41);
  EvalCoded("s$", TermRest, EvalMode::Reference);
  EXPECT_EQ(ErrorNumber, Err::WrongParamType);
}

TEST_F(CodeEvalTest, UndeclaredNamesOutsideDeclarations) {
  Coded("x%");
  const struct {
    uint8_t StatementCode;
    int32_t Error;
  } cases[] = {{162, Err::VarNotDeclared}, {204, 0}, {207, 0}};
  for (const auto& c : cases) {
    CurrentStatementCode = c.StatementCode;
    EvalCoded("x%");
    EXPECT_EQ(ErrorNumber, c.Error) << int(c.StatementCode);
    EvalCoded("a[1]");
    EXPECT_EQ(ErrorNumber, c.Error) << int(c.StatementCode);
    EvalCoded("a[]");
    EXPECT_EQ(ErrorNumber, c.Error) << int(c.StatementCode);
  }
}

TEST_F(CodeEvalTest, ArrayElements) {
  Coded("1");
  TVarArr& grid = ArrayTable[size_t(AddArray("G%", TypeChar::Int, false))];
  grid.Bound1 = 2;
  grid.Bound2 = 1;
  ResizeArrayStorage(grid, 6);
  grid.Count = 6;
  grid.Storage->IntArr[(2 + 1) * 1 + 2] = 77;  // G%[2, 1]
  TVarArr& list = ArrayTable[size_t(AddArray("L$", TypeChar::String, true))];
  ResizeArrayStorage(list, 2);
  list.Storage->StrArr[1].Assign("second");

  EXPECT_EQ(EvalCoded("g%[1+1,1]").Text, "77");
  EXPECT_EQ(EvalCoded("l$[1]").Text, "second");
  const TRPar& whole = EvalCoded("g%[]");
  EXPECT_EQ(whole.ValueType, VT_WHOLEARRAY);
  EXPECT_EQ(whole.IntValue, FindArrayNewest("G%"));

  const struct {
    const char* Coded;
    int32_t Error;
  } failures[] = {
      {"g%[3,0]", Err::NoSuchElement},
      {"g%[0,0,0,0]", Err::TooManyDimensions},
      {"l$[0,1]", Err::DynamicArrayOneDim},
  };
  for (const auto& f : failures) {
    EvalCoded(f.Coded);
    EXPECT_EQ(ErrorNumber, f.Error) << f.Coded;
  }
  // Beyond the end of a dynamic array: a warning and an empty value.
  const TRPar& missing = EvalCoded("l$[5]");
  EXPECT_EQ(ErrorNumber, Err::NoSuchElement);
  EXPECT_EQ(missing.Text, "");
}

TEST_F(CodeEvalTest, HashElementsTakeTheLaterOfTwoEqualKeys) {
  Coded("1");
  TVarArr& hash = ArrayTable[size_t(AddArray("H", TypeChar::Hash, true))];
  const std::pair<const char*, const char*> entries[] = {
      {"k", "first"}, {"x", "other"}, {"k", "second"}, {"a|b", "joined"}};
  for (const auto& [key, value] : entries) {
    hash.Storage->ASSArr.push_back(THashStr{key, TVarText()});
    hash.Storage->ASSArr.back().Value.Assign(value);
  }
  EXPECT_EQ(EvalCoded("h[\"k\"]").Text, "second");
  // Several subscripts form the key joined by HASHDEL.
  EXPECT_EQ(EvalCoded("h[\"a\",\"b\"]").Text, "joined");
  EvalCoded("h[\"K\"]");
  EXPECT_EQ(ErrorNumber, Err::NoSuchElement);
  Settings.HashMode = 1;
  EXPECT_EQ(EvalCoded("h[\"K\"]").Text, "second");
}

TEST_F(CodeEvalTest, ParseIndexReadsCodedSubscripts) {
  Coded("1");
  TArrInfo info;
  std::string name = "a[1,2+1,\"x\"]";
  EvalResult.Delimiter = ';';
  ParseIndex(params_, name, info);
  EXPECT_EQ(name, "a");
  EXPECT_EQ(info.Index1, 1);
  EXPECT_EQ(info.Index2, 3);
  EXPECT_EQ(info.Index3, 0);
  EXPECT_EQ(info.IndexCount, 3);
  EXPECT_EQ(info.HashKey, "1|3|x");
  EXPECT_EQ(EvalResult.Delimiter, ';');  // kept

  name = "a[]";
  ParseIndex(params_, name, info);
  EXPECT_TRUE(info.NoIndex);
  EXPECT_EQ(info.Index1, -1);

  name = "a";
  ErrorNumber = 0;
  ParseIndex(params_, name, info);
  EXPECT_EQ(ErrorNumber, Err::BadVarName);
}

// A line target or code byte may be any byte, a separator or quote included.
const std::string kTargetWithSeparators("\x2C\x29\x22\x00", 4);

TEST_F(CodeEvalTest, OperandEndSkipsBinaryOperands) {
  const struct {
    std::string Text;
    char Terminator;
    int End;
  } cases[] = {
      {"12+3", ',', 3},
      {"1E-5*2", ',', 5},
      {"1.5", ',', 4},
      {"a%\x15U4|b%", ',', 3},
      {"\"a,b\",c", ',', 6},
      {"@\xEF\"a)\")+1", ',', 8},
      {std::string("@\x14") + kTargetWithSeparators + "1,2)*3", ',', 11},
      {std::string("@\xFF") + kTargetWithSeparators + "1)*3", ',', 9},
      {std::string("$\xFE") + kTargetWithSeparators + "+1", ',', 7},
      {"@\x28" "1)-2", ',', 5},           // the code byte "(" of MEMPOS
      {"@\x2C" "1),2", ',', 5},           // the code byte ","
      {"a[@\xEF" "b$)]+1", ',', 9},
      {"x,y", TermListItem, 2},
      {"x)", ')', 2},
      {"x)", ',', 3},
      {"p#.m@,1", ',', 6},                // a method reference ends at its "@"
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindCodeOperandEnd(c.Text, c.Terminator), c.End) << c.Text;
}

TEST_F(CodeEvalTest, CallsAndDefReferencesWithAwkwardTargets) {
  // The DEF line lands on program line 44 (","): its reference holds that byte.
  std::string program;
  for (int i = 0; i < 42; ++i) program += "REM\r\n";
  program += "DEF %C 5";
  Settings.Decimals = 3;
  const TRPar& r = Eval("%C * 2 + GET(\"DECIMALS\"), 9", program, ',');
  EXPECT_EQ(r.IntValue, 13);
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(StatementArgs, "9");
}

TEST_F(CodeEvalTest, SkipPastDelimiterInCodedText) {
  Coded("1");
  StatementArgs = std::string("@\xFF") + kTargetWithSeparators + "1),rest";
  EvalResult.Delimiter = ',';
  SkipPastDelimiter(',');
  EXPECT_EQ(StatementArgs, "rest");
  EXPECT_EQ(EvalResult.Delimiter, ' ');
  SkipPastDelimiter(',');
  EXPECT_TRUE(StatementArgs.empty());
  ErrorNumber = 0;
  SkipPastDelimiter(',');
  EXPECT_EQ(ErrorNumber, Err::TooFewParams);
}

TEST_F(CodeEvalTest, SharedServicesRouteToTheCodeForms) {
  Coded("1");
  // EvalParam and SkipPastDelimiter of the shared handlers read coded text.
  StatementArgs = "2\x15U4|3,x";
  ErrorNumber = 0;
  EvalParam(params_, ',', EvalMode::Any);
  EXPECT_EQ(EvalResult.IntValue, 1);
  EXPECT_EQ(StatementArgs, "x");
  StatementArgs = std::string("$\xFE") + kTargetWithSeparators + ",y";
  SkipPastDelimiter(',');
  EXPECT_EQ(StatementArgs, "y");
}

// One operand loop reads both spellings; where source and coded text are
// read differently, their tables say so. The same plain text under each.
TEST_F(CodeEvalTest, OneLoopReadsEachSpellingByItsTable) {
  const struct {
    const char* Text;
    char Terminator;
    const TExpressionSyntax* Syntax;
    int Error;
    int32_t Value;
    const char* Rest;
    bool Literal;
  } cases[] = {
      // The sign is taken before the test for a missing argument in coded text.
      {"-,5", ',', &SourceSyntax, 0, 0, "5", false},
      {"-,5", ',', &CodedSyntax, Err::TooFewParams, 0, "5", false},
      // Source text drops the ")" that ends an argument list.
      {"6)", TermRest, &SourceSyntax, 0, 6, "", false},
      {"6)", TermRest, &CodedSyntax, Err::VarNotDeclared, 0, "", false},
      // Blanks stand around operands in source text only: in coded text a
      // blank is the terminator " ", here before the operand.
      {" 7 ", TermRest, &SourceSyntax, 0, 7, "", false},
      {" 7 ", TermRest, &CodedSyntax, Err::TooFewParams, 0, "7 ", false},
      // EvalParam tells of the first operand's literal, in coded text the last's.
      {"1+\"x\"", TermRest, &SourceSyntax, 0, 0, "", false},
      {"1+\"x\"", TermRest, &CodedSyntax, 0, 0, "", true},
      {"\"x\"+1", TermRest, &SourceSyntax, 0, 1, "", true},
      {"\"x\"+1", TermRest, &CodedSyntax, 0, 1, "", false},
  };
  Coded("1");
  for (const auto& c : cases) {
    ExecutorSyntax = c.Syntax;
    const TRPar& r = EvalCoded(c.Text, c.Terminator);
    const std::string label = std::string(c.Text) + (c.Syntax == &SourceSyntax ? " source" : " coded");
    EXPECT_EQ(ErrorNumber, c.Error) << label;
    EXPECT_EQ(r.IntValue, c.Value) << label;
    EXPECT_EQ(StatementArgs, c.Rest) << label;
    EXPECT_EQ(literal_, c.Literal) << label;
  }
}

}  // namespace
