// Unit tests of the statement executor: splitting statements, the bracket
// check, the word rule of the forward scans and the partners they remember,
// and small programs run by
// Interpret for the dispatch, EXECUTE, the fall-backs and the errors with
// their lines.
#include <gtest/gtest.h>

#include "core/message_table.h"
#include "exec/block_scan.h"
#include "interpreter/keyword_dispatch.h"
#include "exec/split_statement.h"
#include "exec_fixture.h"

namespace {

// Each row pins one split. An assignment gets LET and keeps its target in the rest, a call gets @
// and stays whole, and otherwise the first word in capitals is the keyword. A single blank can
// decide: Foo(1) is a call, but Foo (1) is the keyword FOO with the argument (1). The blank before
// an assignment's = is dropped, so "a = 5" leaves "a= 5". An = inside a string or behind PRINT or
// IF makes no assignment.
TEST(SplitStatement, KeywordAndRest) {
  const struct {
    const char* Text;
    const char* Keyword;
    const char* Rest;
  } cases[] = {
      {"", "", ""},
      {"A=5", "LET", "A=5"},
      {"a = 5", "LET", "a= 5"},
      {"PRINT A = B", "PRINT", "A = B"},
      {"print  x ,y", "PRINT", "x ,y"},
      {"Foo(1)", "@", "Foo(1)"},
      {"Foo (1)", "FOO", "(1)"},
      {"@Foo 1", "@", "@Foo 1"},
      {"X#[1].M(2)", "@", "X#[1].M(2)"},
      {"a$[i% + 1] = 2", "LET", "a$[i% + 1]= 2"},
      {"a$[i% + 1]=2", "LET", "a$[i% + 1]=2"},
      {"s$=\"a b\"", "LET", "s$=\"a b\""},
      {"PRINT \"a=b\"", "PRINT", "\"a=b\""},
      {"ENDIF", "ENDIF", ""},
      {"Label:", "LABEL:", ""},
      {"IF a% = (b% = 1)", "IF", "a% = (b% = 1)"},
  };
  for (const auto& c : cases) {
    // Both outputs start filled, so a split that left one untouched for the empty text would show.
    // The rest is passed before the keyword.
    std::string rest = "old", keyword = "old";
    SplitStatement(c.Text, rest, keyword);
    EXPECT_EQ(keyword, c.Keyword) << c.Text;
    EXPECT_EQ(rest, c.Rest) << c.Text;
  }
}

TEST(SplitStatement, CallWrittenAsStatement) {
  // The content of a # index does not count: the + in A#[i+1] does not turn the call into
  // something else. A parenthesis without a name, a plain index as in a[1](2), or an assignment
  // around the call does rule it out.
  EXPECT_TRUE(IsExpressionStatement("A#[i+1].M(2)"));
  EXPECT_TRUE(IsExpressionStatement("Foo(x#[1].a)"));
  EXPECT_FALSE(IsExpressionStatement("(1)"));
  EXPECT_FALSE(IsExpressionStatement("a[1](2)"));
  EXPECT_FALSE(IsExpressionStatement("x = f(1)"));
  // "]." before "#[" (here inside a string) ends the removal at once.
  EXPECT_FALSE(IsExpressionStatement("PRINT \"].\" + a#[1]"));
  EXPECT_FALSE(IsExpressionStatement("a].b#[1](2)"));
}

class BracketCheck : public EvalTest {};

TEST_F(BracketCheck, QuotesAndBrackets) {
  const struct {
    const char* Text;
    int Error;
  } cases[] = {
      {"(a + b[1])", 0},
      {"\"(\" + x", 0},
      {"f(1) ' (", 0},  // the apostrophe starts a comment
      {"f(1 ' )", Err::BracketsUnbalanced},
      {"f((1)", Err::BracketsUnbalanced},
      {"a[1]]", Err::BracketsUnbalanced},
      {")(", 0},  // only the counts matter
      {"\"abc", Err::StringEndMissing},
      {"\"a\" + \"b", Err::StringEndMissing},
  };
  // The error is cleared for each row, since one left by the row before would be read as this
  // row's result.
  for (const auto& c : cases) {
    ErrorNumber = 0;
    ErrorText.clear();
    CheckBrackets(c.Text);
    EXPECT_EQ(ErrorNumber, c.Error) << c.Text;
    // The unbalanced error carries the whole checked text as its detail, so that is compared too.
    if (c.Error == Err::BracketsUnbalanced) {
      EXPECT_EQ(ErrorText, c.Text);
    }
  }
}

TEST(BlockScan, WordsEndAtNameBoundaries) {
  const struct {
    const char* Line;
    const char* Word;
    bool Matches;
  } cases[] = {
      {"ELSE", "ELSE", true},
      {"else", "ELSE", true},
      {"  ELSE  ", "ELSE", true},
      {"ELSEVAL% = 1", "ELSE", false},
      {"ELSEIF a", "ELSE", false},
      {"ELSEIF a", "ELSEIF", true},
      {"ELSE_X = 1", "ELSE", false},
      {"ENDIF:", "ENDIF", false},
      {"WEND2$ = \"\"", "WEND", false},
      {"UNTIL(a% > 3)", "UNTIL", true},
      {"UNTIL a% > 3", "UNTIL", true},
      {"ENDFORÄ = 1", "ENDFOR", false},
      {"IF a", "IF ", true},
      {"IFNOT a", "IF ", false},
      {"IF", "IF ", false},
      {"REPEAT", "REPEAT", true},
      {"REPEATS% = 2", "REPEAT", false},
  };
  // The word must stand at the start, after optional blanks and in either case, and the next
  // character must not continue a name. Letters, digits, an underscore and an umlaut continue it,
  // and so does the colon that makes ENDIF: a label, while a blank or an opening parenthesis ends
  // it. "IF " brings its own blank as the boundary, so a bare IF does not match.
  for (const auto& c : cases) EXPECT_EQ(LineBeginsWithWord(c.Line, c.Word), c.Matches) << c.Line;
}

// A partner found by a scan is remembered for the next scan from the same
// line, within one run: the next program, of as many lines and scanning
// from the same line, finds its own partner.
TEST_F(ExecTest, ScansFindTheirPartnersAgainInTheNextProgram) {
  RunProgram({"DECLARE a%, i%", "FOR i%, 1, 3", "IF i% = 2", "a% = a% + 10", "ENDIF",
              "a% = a% + 1", "ENDFOR"});
  EXPECT_EQ(Value("a%"), "13");
  // Line 5 is now the inner block's end: taken as the partner, the ENDIF
  // of line 6 would find no open block.
  RunProgram({"DECLARE a%, i%", "FOR i%, 1, 3", "IF i% = 2", "IF 1", "ENDIF", "ENDIF",
              "ENDFOR"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
}

TEST_F(ExecTest, StatementsRunInOrderAndUnknownKeywordIs102) {
  RunProgram({"DECLARE a%, b$", "a% = 2", "", "LET b$ = \"x\"", "a% = a% * 5", "nonsense 1, 2",
              "a% = 99"});
  EXPECT_EQ(Value("a%"), "99");  // the program goes on at error level -3
  EXPECT_EQ(Value("b$"), "x");
  EXPECT_EQ(ErrorNumber, Err::UnknownStatement);
  EXPECT_EQ(ErrorText, "NONSENSE");
  EXPECT_EQ(ErrorLine, 6);
}

TEST_F(ExecTest, BracketErrorsNameTheirLine) {
  RunProgram({"DECLARE a%", "a% = (1 + 2", "a% = 3"});
  EXPECT_EQ(ErrorNumber, Err::BracketsUnbalanced);
  // The detail lacks the blank before the =, so the brackets are checked on the text after the
  // split and not on the source line.
  EXPECT_EQ(ErrorText, "a%= (1 + 2");
  EXPECT_EQ(ErrorLine, 2);
  RunProgram({"DECLARE s$", "s$ = \"abc"});
  EXPECT_EQ(ErrorNumber, Err::StringEndMissing);
  EXPECT_EQ(ErrorLine, 2);
}

TEST_F(ExecTest, NoOpLinesLabelsAndComments) {
  // The two EXECUTE lines show that comments are cut from executed text as well: a% becomes 4 and
  // then 5. The lines before them must run without an error and without effect.
  RunProgram({"DECLARE a%", "REM nothing", "SETLFN 1", "DEF x 1", "// note", "'note", "Start:",
              "$O+", "EXECUTE \"a% = 4 ' a note\"", "EXECUTE \"a% = a% + 1 // again\""});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(Value("a%"), "5");
}

TEST_F(ExecTest, ExecuteRunsTheTextAsAStatement) {
  // The IF opened by executed text is closed by an ENDIF of the program itself, so both must use
  // the same control state. With a% at 7 the block runs and leaves 8.
  RunProgram({"DECLARE a%, s$", "s$ = \"a% = 7\"", "EXECUTE s$", "EXECUTE \"IF a% = 7\"",
              "a% = a% + 1", "ENDIF"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(Value("a%"), "8");
  // Neither the directives nor a label test apply to executed text.
  RunProgram({"EXECUTE \"$B\""});
  EXPECT_EQ(ErrorNumber, Err::UnknownStatement);
  EXPECT_EQ(ErrorText, "$B");
  // An empty executed text is an unknown statement with an empty detail, although an empty program
  // line is accepted. EXECUTE without an argument fails earlier, with too few parameters.
  RunProgram({"EXECUTE \"\""});
  EXPECT_EQ(ErrorNumber, Err::UnknownStatement);
  EXPECT_EQ(ErrorText, "");
  RunProgram({"EXECUTE"});
  EXPECT_EQ(ErrorNumber, Err::TooFewParams);
}

TEST_F(ExecTest, LetForms) {
  // A comma between text items joins them with a blank, and the semicolon in the next program
  // joins them without one. The value for q² lies above 2147483647, so it would be damaged by any
  // step through a 32-bit integer.
  RunProgram({"DECLARE a%, f!, s$, x$, y$, q², w³", "a%=5", "f! = 2.5", "x$ = \"X\"", "y$ = \"Y\"",
              "s$ = x$, y$", "q² = 5000000000", "w³ = 1.5"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(Value("a%"), "5");
  EXPECT_EQ(Value("f!"), "2.500000");
  EXPECT_EQ(Value("s$"), "X Y");
  EXPECT_EQ(Value("q²"), "5000000000");
  RunProgram({"DECLARE s$, t$, x$, y$", "x$ = \"X\"", "y$ = \"Y\"", "s$ = x$; y$", "t$ = x$,"});
  EXPECT_EQ(Value("s$"), "XY");
  EXPECT_EQ(Value("t$"), "X");  // no blank: nothing follows the comma
}

TEST_F(ExecTest, LetElements) {
  RunProgram({"DECLARE d%[], m%[2, 3], b$[1], x$", "x$ = \"X\"", "d%[5] = 1", "d%[1] = 7",
              "m%[2, 3] = 4", "b$[0] = x$,"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  ASSERT_NE(Array("D%"), nullptr);
  // Writing d%[5] grows the dynamic array to the elements 0 to 5, and the later write to d%[1]
  // must not shrink it again.
  EXPECT_EQ(GetArrayLength(*Array("D%")), 6);
  EXPECT_EQ(Array("D%")->Count, 6);
  EXPECT_EQ(Array("D%")->Storage->IntArr[1], 7);
  // Bounds are inclusive, so m%[2, 3] has 3 * 4 = 12 elements, and the first index runs fastest.
  // The last element is therefore number 11.
  EXPECT_EQ(Array("M%")->Storage->IntArr[11], 4);  // 3*(2+1) + 2
  // In an array element the blank of a trailing comma stays, unlike in the plain variable t$ of
  // the test before.
  EXPECT_EQ(Value("b$[0]"), "X ");
}

TEST_F(ExecTest, LetErrors) {
  // The row m%[3, 0] shows that each index is checked against its own bound: its position would be
  // 3 + 3 * 0 = 3, which is inside the 12 stored elements. A dynamic array grows upwards but still
  // refuses -1. Names in the detail are in capitals.
  const struct {
    std::vector<std::string> Lines;
    int Error;
    const char* Detail;
  } cases[] = {
      {{"DECLARE a%", "a% ="}, Err::TooFewParams, ""},
      {{"LET a%"}, Err::TooFewParams, ""},
      {{"zz% = 1"}, Err::VarNotDeclared, "ZZ%"},
      {{"zz%[1] = 1"}, Err::VarNotDeclared, "ZZ%"},
      {{"DECLARE d%[]", "d%[1, 1] = 4"}, Err::DynamicArrayOneDim, ""},
      {{"DECLARE m%[2, 3]", "m%[3, 0] = 1"}, Err::NoSuchElement, ""},
      {{"DECLARE m%[2]", "m%[-1] = 1"}, Err::NoSuchElement, ""},
      {{"DECLARE d%[]", "d%[-1] = 1"}, Err::NoSuchElement, ""},
  };
  for (const auto& c : cases) {
    RunProgram(c.Lines);
    EXPECT_EQ(ErrorNumber, c.Error) << c.Lines.back();
    EXPECT_EQ(ErrorText, c.Detail) << c.Lines.back();
  }
  RunProgram({"DECLARE d%[]", "d%[1, 0] = 4"});  // a second index of 0 is no second dimension
  EXPECT_EQ(ErrorNumber, 0);
}

TEST_F(ExecTest, HashWritesFollowHashMode) {
  Settings.HashMode = 1;
  // In mode 1 keys differing only in case are one key, so the second write replaces the first, and
  // the VAR list follows the same rule. In that list \xFE parts key and value. The literal is
  // broken after it because the digit behind would otherwise be read as part of the hex escape.
  RunProgram({"DECLARE HASH h[]", "h[\"a\"] = \"1\"", "h[\"A\"] = \"2\"",
              "VAR HASH v[] = \"k\xFE" "1\", \"K\xFE" "2\""});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  ASSERT_EQ(Array("H")->Storage->ASSArr.size(), 1u);
  EXPECT_EQ(Array("H")->Storage->ASSArr[0].Value.Get(), "2");
  ASSERT_EQ(Array("V")->Storage->ASSArr.size(), 1u);
  EXPECT_EQ(Array("V")->Count, 1);
  EXPECT_EQ(Array("V")->Storage->ASSArr[0].Value.Get(), "2");
  Settings.HashMode = 0;
  // In mode 0 the two spellings are separate entries, and the third write finds the first one and
  // replaces its value in place.
  RunProgram({"DECLARE HASH h[]", "h[\"a\"] = \"1\"", "h[\"A\"] = \"2\"", "h[\"a\"] = \"3\""});
  ASSERT_EQ(Array("H")->Storage->ASSArr.size(), 2u);
  EXPECT_EQ(Array("H")->Storage->ASSArr[0].Value.Get(), "3");
}

TEST_F(ExecTest, OldStatementForms) {
  // DIM$ declares the hidden list (SETSIZE itself is another statement's);
  // LIST$ writes its elements.
  RunProgram({"DIM$ 10", "LIST$ 2 = \"x\"", "LIST$ 0 = \"a\", \"b\""});
  ASSERT_NE(Array("_SYSLIST$"), nullptr);
  EXPECT_TRUE(Array("_SYSLIST$")->IsDynamic);
  EXPECT_EQ(Value("_SYSLIST$[2]"), "x");
  EXPECT_EQ(Value("_SYSLIST$[0]"), "a b");

  // These rows call the rewrite directly, without running the result. The > of DBCREATE and the =
  // of LISTBOXITEM$ become commas only outside strings, and for LIST& the = inside f(a=b) is
  // passed over. PRINT and DIMX must come back unchanged, the latter although it begins with DIM.
  const struct {
    const char* Keyword;
    const char* Args;
    const char* NewKeyword;
    const char* NewArgs;
  } cases[] = {
      {"CHARSET", "2", "@", "Set(\"Charset\", 2)"},
      {"SQLSETNULL", " \"-\" ", "@", "Set(\"SQLNull\", \"-\")"},
      {"SETDBMEMOWIDTH", "40", "@", "Set(\"DBMEMOWIDTH\", 40)"},
      {"DBCREATE", "a > \"x>y\"", "@", "db(\"Create\", a , \"x>y\")"},
      {"LISTBOXITEM$", "3 = \"a=b\"", "@", "ReplaceString(0, 3 , \"a=b\")"},
      {"ADDSTRING", "\"x\"", "@", "AddString(0, \"x\")"},
      {"SETCURSEL", "n%", "@", "Selectstring(n%, \"\")"},
      {"MESSAGEBOX", "\"a\", \"b\"", "@", "MessageBox(\"a\", \"b\")"},
      {"LIST%", "3 = x", "LET", "_SYSLIST%[3 ]= x"},
      {"LIST&", "f(a=b) = 1", "LET", "_SYSLIST&[f(a=b) ]= 1"},
      {"PRINT", "1", "PRINT", "1"},
      {"DIMX", "1", "DIMX", "1"},
  };
  for (const auto& c : cases) {
    StatementKeyword = c.Keyword;
    StatementArgs = c.Args;
    RewriteOldStatement();
    EXPECT_EQ(StatementKeyword, c.NewKeyword) << c.Keyword;
    EXPECT_EQ(StatementArgs, c.NewArgs) << c.Keyword;
  }
  ErrorNumber = 0;
  StatementKeyword = "DIM!";
  // For DIM! the rewrite itself declares the hidden list and then leaves a SETSIZE statement for
  // its size, with the blanks around the 5 removed.
  StatementArgs = " 5 ";
  RewriteOldStatement();
  EXPECT_EQ(StatementKeyword, "SETSIZE");
  EXPECT_EQ(StatementArgs, "_SYSList![], 5");
  EXPECT_EQ(ErrorNumber, 0);
  // The keyword has to be set again because the first call replaced it. The arguments still hold
  // that call's result, and just the error is checked.
  StatementKeyword = "DIM!";
  RewriteOldStatement();  // a second hidden list of the type in the same level
  EXPECT_EQ(ErrorNumber, Err::DeclaredTwice);
}

}  // namespace
