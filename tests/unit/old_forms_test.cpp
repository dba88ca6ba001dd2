// The one list of old function names and old statement forms, as the
// evaluator, the interpreter's dispatch and the compiler read it: each old
// form becomes its new call in both programs alike, and other names stay.
#include <gtest/gtest.h>

#include <string>

#include "compiler/function_coding.h"
#include "core/old_function_names.h"
#include "core/old_statements.h"

namespace {

TEST(OldForms, FunctionNamesBecomeTheSameCallsInBothPrograms) {
  struct Case {
    const char* Name;
    const char* NewName;  // nullptr: not an old name
    const char* Args;     // the arguments after the rewrite
  } cases[] = {
      {"MOVELISTTOEDIT", "MOVE", "\"LISTTOHANDLE\",h)"},
      {"MOVELISTTOSTR", "MOVE", "\"LISTTOSTR\",h)"},
      {"CREATEBUTTON", "CREATE", "\"BUTTON\",h)"},
      {"DBGET$", "DB", "\"GET$\",h)"},
      {"SQLINIT", "DB", "\"SQLINIT\",h)"},
      {"TIME$", "DT", "\"GETTIME\",h)"},
      {"LISTBOXITEM$", "GETSTRING$", "0,h)"},
      {"LIST&", "_SYSLIST", "\"&\",h)"},
      {"MOVE", nullptr, "h)"},           // the family word alone
      {"MOVEFILE", nullptr, "h)"},       // no member of the list
      {"DB", nullptr, "h)"},
      {"LIST#", nullptr, "h)"},
      {"GETSTRING$", nullptr, "h)"},
  };
  for (const Case& c : cases) {
    std::string name = c.Name, args = "h)";
    RewriteOldFunctionName(name, args);
    EXPECT_EQ(name, c.NewName ? c.NewName : c.Name) << c.Name;
    EXPECT_EQ(args, c.Args) << c.Name;
    // The compiler inserts the same text just after the call's "(".
    std::string coded = "x(h)";
    std::string compiled = c.Name;
    Compiler::RewriteFunctionName(compiled, coded, 2);
    EXPECT_EQ(compiled, name) << c.Name;
    EXPECT_EQ(coded, std::string("x(") + c.Args) << c.Name;
  }
}

TEST(OldForms, StatementsAreRecognisedExactlyAsTheyAreRewritten) {
  for (const char* keyword : {"SETDBMEMOWIDTH", "SETCURSEL", "DIM$", "LIST!", "ADDSTRING"}) {
    EXPECT_TRUE(IsOldStatementForm(keyword)) << keyword;
    std::string k = keyword, a = " 1 ";
    RewriteOldStatement(k, a);
    EXPECT_NE(k, keyword) << keyword;
  }
  for (const char* keyword : {"DIM", "DIMX", "LIST", "LIST$$", "SET", "PRINT", "dim$"}) {
    EXPECT_FALSE(IsOldStatementForm(keyword)) << keyword;
    std::string k = keyword, a = " 1 ";
    RewriteOldStatement(k, a);
    EXPECT_EQ(k, keyword) << keyword;
    EXPECT_EQ(a, " 1 ") << keyword;
  }
  EXPECT_EQ(OldStatementSizedList("DIM%"), '%');
  EXPECT_EQ(OldStatementSizedList("LIST%"), 0);
  EXPECT_EQ(HiddenListName('!'), "_SYSLIST!");
  EXPECT_EQ(HiddenListTypes(), "$%&!");
}

}  // namespace
