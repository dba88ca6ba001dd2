// VAR and INC/DEC from their prepared forms against the handlers' run on
// the text: the same variables, values, errors, list flag and argument text
// for every statement the forms take, and the statements they leave to the
// handlers.
#include <gtest/gtest.h>

#include <string>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/expr/declaration_list.h"
#include "core/expr/entry_points.h"
#include "core/expr/form.h"
#include "core/expr/syntax.h"
#include "core/inc_dec.h"
#include "core/message_table.h"
#include "eval_fixture.h"
#include "statement_outcome.h"

namespace {

class PreparedStatementTest : public EvalTest {
 protected:
  // Runs a statement in a fresh frame that holds taken% = 40, g$ = "t", a
  // QUAD at its limit and a float FI above an integer FI of the frame below,
  // by its handler or from its form.
  template <typename Step>
  TStatementOutcome Outcome(const char* keyword, const std::string& args, Step run) {
    PushCallFrame(0);
    const int32_t mark = VarCount;
    Var("INT fi = 3");
    PushCallFrame(0);
    Var("FLOAT fi = 1.5");
    Var("taken% = 40");
    Var("g$ = \"t\"");
    Var("QUAD big = 9223372036854775807");
    ErrorNumber = 0;
    StatementKeyword = keyword;
    StatementArgs = args;
    StatementHandled = false;
    LastItemFlag = 7;
    run();
    const TStatementOutcome o = TakeStatementOutcome(mark + 1);
    UndoCallFrameVariables();
    UndoCallFrameVariables();
    return o;
  }

  TInterpretState state_;
};

TEST_F(PreparedStatementTest, PreparedVarRunsAsTheText) {
  const char* usable[] = {
      "a% = 5",
      " s$ = \"x\" + \"y\" ",
      "STRING t = \"q\"",
      "f! = 1 / 4",
      "QUAD q = 2 * 3",
      "SINGLE e = 0.5",
      "WIDE w = g$ + \"w\"",
      "l& = taken% + 2",
      "taken% = 9",
      "a% = nothing% + 1",
      "s$ = 5",
      "a% = \"12\"",
      "n% = 2147483647 + 1",
  };
  for (const char* args : usable) {
    const TStatementOutcome general = Outcome("VAR", args, [&] { VarStatement(params_); });
    const TStatementOutcome prepared = Outcome("VAR", args, [&] {
      TPreparedDeclarations p;
      TPreparedExpression value;
      PrepareVar(p, value, args, SourceSyntax);
      EXPECT_TRUE(p.Usable) << args;
      EXPECT_EQ(LastItemFlag, 7) << args;  // preparing leaves the flag alone
      RunPreparedVar(p, value, params_);
    });
    ExpectSameOutcome(prepared, general, args);
  }
  // The value of a name declared twice is not evaluated: the text after
  // "=" stays.
  const TStatementOutcome twice = Outcome("VAR", "taken% = 9", [&] {
    TPreparedDeclarations p;
    TPreparedExpression value;
    PrepareVar(p, value, "taken% = 9", SourceSyntax);
    RunPreparedVar(p, value, params_);
  });
  EXPECT_EQ(twice.Error, Err::DeclaredTwice);
  EXPECT_EQ(twice.Detail, "TAKEN%");
  EXPECT_EQ(twice.Args, " 9");

  const char* refused[] = {
      "a%, b% = 1", "a%[] = 1, 2", "a# = 1", "h = 1", "HASH h = 1", ".m = 1",
      "a%", "x.y% = 1", "BYTE b = 1", "= 1",
  };
  ErrorNumber = 0;
  for (const char* args : refused) {
    TPreparedDeclarations p;
    TPreparedExpression value;
    PrepareVar(p, value, args, SourceSyntax);
    EXPECT_FALSE(p.Usable) << args;
    EXPECT_EQ(ErrorNumber, 0) << args;  // preparing raises nothing
  }
}

TEST_F(PreparedStatementTest, PreparedChangeRunsAsTheText) {
  struct Case {
    const char* Args;
    int Sign;
  } cases[] = {
      {"taken%", 1},
      {" taken% ", -1},
      {"taken%, 2", 1},
      {"taken%,-3", -1},
      {"taken%, 2.7", 1},
      {"taken%, taken% * 2", 1},
      {"big", 1},
      {"big, 2", -1},
      {"g$", 1},
      {"fi, 4", 1},
      {"fi", -1},
      {"nothing%", 1},
      {"nothing%, 1", -1},
      {"taken%, nothing%", 1},
  };
  for (const Case& c : cases) {
    const char* keyword = c.Sign > 0 ? "INC" : "DEC";
    const TStatementOutcome general = Outcome(keyword, c.Args, [&] {
      if (c.Sign > 0) StmtInc(state_);
      else StmtDec(state_);
    });
    TPreparedChange change;
    TPreparedExpression amount;
    const std::string args = c.Args;
    const std::string key = keyword;
    PrepareChange(change, amount, args, c.Sign, SourceSyntax);
    ASSERT_TRUE(change.Usable) << c.Args;
    // Twice from one form: the second run finds the name where the first did.
    for (int pass = 0; pass < 2; ++pass) {
      const TStatementOutcome prepared = Outcome(keyword, c.Args, [&] {
        // As the line engine starts a line of this shape.
        StatementArgs.clear();
        StatementKeyword.clear();
        StatementPreparedArgs = &args;
        StatementPreparedKeyword = &key;
        RunPreparedChange(change, amount, params_);
        StatementPreparedArgs = nullptr;
        StatementPreparedKeyword = nullptr;
      });
      // Taken without an amount, the statement reads no text: its argument
      // text is not put in place, as for every line that runs from its form.
      ExpectSameOutcome(prepared, general, c.Args, !general.Handled || change.HasAmount);
      // A statement nothing took has its keyword back for the fall-backs.
      if (!prepared.Handled) {
        EXPECT_EQ(StatementKeyword, keyword) << c.Args;
      }
    }
  }
}

}  // namespace
