// The prepared form of LET against the text path: the same assignment run
// both ways from the same variables must leave the same target value, the
// same EvalResult in every representation, the same pending error and the
// same statement state; texts it does not cover are refused when prepared,
// and names that are not declared numeric variables now make it hand the
// statement back untouched.
#include <cstring>
#include <vector>

#include "core/activation.h"
#include "core/assignment.h"
#include "core/codes/handlers.h"
#include "core/evaluator.h"
#include "core/expr/entry_points.h"
#include "core/expr/items.h"
#include "core/expr/let.h"
#include "core/function_args.h"
#include "core/function_dispatch.h"
#include "core/member_lookup.h"
#include "core/procedures.h"
#include "core/structures.h"
#include "core/system_vars.h"
#include "core/with_state.h"
#include "eval_fixture.h"

namespace {

class PreparedLetTest : public EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    savedParamCount_ = ParamCount;
  }
  void TearDown() override {
    ClearStructures();
    WithPrefix.clear();
    ParamCount = savedParamCount_;
    LastReportKind = 0;
    EvalTest::TearDown();
  }
  int32_t savedParamCount_ = 0;

  // The variables every case starts from, fresh.
  void Declare() {
    // Calls and system variables reach the real dispatchers.
    Upcalls.CallFunction = CallFunction;
    Upcalls.GetSystemVar = GetSystemVar;
    ResetTables();
    ClearStructures();
    Var("a% = 7");
    Var("b% = -3");
    Var("z% = 0");
    Var("l& = 100000");
    Var("f! = 2.5");
    Var("q\xB2 = 5000000000");
    Var("s\xB3 = 0.1");
    Var("t$ = \"12\"");
    EvalTest::Declare("v%[4], m![2, 3], d%[], h$[2], p#, u#");
    for (int i = 0; i <= 4; ++i) Array("V%")->Storage->IntArr[size_t(i)] = 10 * i - 3;
    Array("M!")->Storage->DblArr[5] = 1.25;
    EvalTest::Declare("HASH hh[]");
    Run(LetStatement, "LET", "hh[\"k\"] = \"5\"");
    Run(LetStatement, "LET", "hh[\"12\", \"x\"] = \"pair\"");
    Run(LetStatement, "LET", "hh[\"7\"] = \"seven\"");
    Array("H$")->Storage->StrArr[1].Assign("ab");
    Array("H$")->Storage->StrArr[2].Assign("-4");
    // A structure in p# (u# has no block): x% 70000 (read as 16 bits),
    // y& -5, f! 2.5, name$ "Bert".
    DeclareStruct(StructKindStruct, "PT = x%, y&, f!, name$(6)");
    TInterpretState state;
    StatementArgs = "p#, PT";
    StmtDim(state);
    const Bereich& area = Variable("P#")->Cell->Area;
    const int32_t pt = FindStructNewest("PT");
    auto at = [&](const char* member) {
      return reinterpret_cast<char*>(uintptr_t(area.Address) +
                                     uint32_t(MemberTable[size_t(FindMemberIndex(pt, member))].Offset));
    };
    const int32_t x = 70000, y = -5;
    const double f = 2.5;
    std::memcpy(at("X%"), &x, 2);
    std::memcpy(at("Y&"), &y, 4);
    std::memcpy(at("F!"), &f, 8);
    std::memcpy(at("NAME$"), "Bert", 5);
    // An array of them: element 1 has a block (x% 42, name$ "Ann"), 0 none.
    EvalTest::Declare("pa#[2]");
    Run(LetStatement, "LET", "pa#[1] = NEW(PT)");
    Run(LetStatement, "LET", "pa#[1].x% = 42");
    Run(LetStatement, "LET", "pa#[1].name$ = \"Ann\"");
    // Members written ".name" belong to p#, as under WITH p#.
    WithPrefix = "P#";
    ParamCount = 2;
    ErrorNumber = 0;
    LastReportKind = 1;  // a warning was the last report
  }

  struct Outcome {
    TRPar Result;
    unsigned char Cell[sizeof(double)] = {};  // a number
    std::string Str;                          // a string
    char Type = ' ';
    int32_t Error = 0;
    std::string Detail;
    std::string Operand;
    std::string Args;
    bool Handled = false;
    int32_t Top = 0;
    std::vector<int32_t> V, D;  // the number arrays' elements
    std::vector<double> M;
    std::string Block;          // the bytes of p#'s block and pa#[1]'s
  };

  Outcome Record(const std::string& target) {
    // What reads the result next writes any texts left waiting first.
    WritePendingResultTexts();
    Outcome o;
    o.Result = EvalResult;
    const TVar* v = Variable(target);
    EXPECT_NE(v, nullptr) << target;
    if (v) {
      o.Type = v->TypeChar;
      if (o.Type == TypeChar::String) o.Str = v->Cell->Str.Get();
      else std::memcpy(o.Cell, v->Cell, sizeof o.Cell);
    }
    o.Error = ErrorNumber;
    o.Detail = ErrorText;
    o.Operand = OperandName;
    o.Args = StatementArgs;
    o.Handled = StatementHandled;
    o.Top = OperatorTop;
    o.V = Array("V%")->Storage->IntArr;
    o.D = Array("D%")->Storage->IntArr;
    o.M = Array("M!")->Storage->DblArr;
    for (const Bereich* b : {&Variable("P#")->Cell->Area, &Array("PA#")->Storage->PtrArr[1]})
      o.Block.append(reinterpret_cast<const char*>(uintptr_t(b->Address)), b->Size);
    return o;
  }

  void Start(const std::string& text) {
    EvalResult.Clear();
    EvalResult.Text = "left over";
    EvalResult.AreaKind = 'b';
    OperandName = "before";
    ErrorNumber = 0;
    ErrorText.clear();
    StatementKeyword = "LET";
    StatementArgs = text;
    StatementHandled = false;
  }

  Outcome TextPath(const std::string& text, const std::string& target) {
    Declare();
    Start(text);
    LetStatement(params_);
    return Record(target);
  }

  // Everything an assignment leaves, the same both ways.
  static void ExpectSameOutcome(const Outcome& got, const Outcome& want, const std::string& at) {
    EXPECT_EQ(got.Type, want.Type) << at;
    EXPECT_EQ(std::memcmp(got.Cell, want.Cell, sizeof got.Cell), 0) << at;
    EXPECT_EQ(got.Str, want.Str) << at;
    const TRPar& g = got.Result;
    const TRPar& w = want.Result;
    EXPECT_EQ(g.ValueType, w.ValueType) << at;
    EXPECT_EQ(g.IntValue, w.IntValue) << at;
    EXPECT_EQ(g.Int64Value, w.Int64Value) << at;
    EXPECT_EQ(std::memcmp(&g.SingleValue, &w.SingleValue, sizeof(float)), 0) << at;
    EXPECT_EQ(std::memcmp(&g.FloatValue, &w.FloatValue, sizeof(double)), 0) << at;
    EXPECT_EQ(g.Text, w.Text) << at;
    EXPECT_TRUE(g.WideText == w.WideText) << at;
    EXPECT_EQ(g.AreaKind, w.AreaKind) << at;
    EXPECT_EQ(g.Delimiter, w.Delimiter) << at;
    EXPECT_EQ(g.Head.Block(), w.Head.Block()) << at;
    EXPECT_EQ(got.Error, want.Error) << at;
    EXPECT_EQ(got.Detail, want.Detail) << at;
    EXPECT_EQ(got.Operand, want.Operand) << at;
    EXPECT_EQ(got.Args, want.Args) << at;
    EXPECT_EQ(got.Handled, want.Handled) << at;
    EXPECT_EQ(got.Top, want.Top) << at;
    EXPECT_EQ(got.V, want.V) << at;
    EXPECT_EQ(got.D, want.D) << at;
    EXPECT_EQ(got.M, want.M) << at;
    EXPECT_EQ(got.Block, want.Block) << at;
  }

  // The prepared LET, or the text path where it hands the statement back
  // (a target position the text path reports).
  Outcome PreparedPath(const std::string& text, const std::string& target) {
    Declare();
    TPreparedLet let;
    PrepareLet(let, text);
    EXPECT_TRUE(let.Usable) << text;
    Start(text);
    if (!RunPreparedLet(let, params_)) LetStatement(params_);
    return Record(target);
  }
};

struct LetCase {
  const char* Text;
  const char* Target;  // upper-case
};

TEST_F(PreparedLetTest, SameOutcomeAsTheTextPath) {
  const LetCase cases[] = {
      {"a% = a% + 3", "A%"},
      {"A% = 5", "A%"},
      {"l& = a%", "L&"},
      {"f! = 1.5", "F!"},
      {"a% = b% * a% - l& / 4 + 1", "A%"},
      {"a% = a% / z%", "A%"},              // error 200-something, then on
      {"a% = 7 \\ z% + 1", "A%"},
      {"a% = a% MOD z%", "A%"},
      {"f! = 2 ^ 0.5 * a%", "F!"},
      {"f! = b% ^ 0.5", "F!"},             // no real value: an error
      {"a% = 2147483647 + a%", "A%"},      // wraps in the low 32 bits
      {"q\xB2 = q\xB2 * 3 + 1", "Q\xB2"},
      {"s\xB3 = s\xB3 * 3", "S\xB3"},
      {"f! = s\xB3 + f!", "F!"},
      {"a% = a% < b% = 0", "A%"},
      {"a% = a% <> 7 OR b% >= 0 AND a% > 1", "A%"},
      {"a% = 1 << 40 >> 38 | 2 & 3", "A%"},
      {"f! = a% +% 10 *% 3 -% 1 /% 4", "F!"},
      {"l& = 10 - 4 - 3 * 2 ^ 2 ^ 1", "L&"},
      {"a% = 3.99", "A%"},
      {"a% = -b%", "A%"},
      {"a% = -b% * -2 - -a%", "A%"},
      {"a% = (b%)", "A%"},
      {"a% = -(b% - 4) * (a% + (1 - b%))", "A%"},
      {"f! = .5 + 1E3", "F!"},
      {"a% = 0x1F + 1", "A%"},
      {"a% = v%[2] + v%[a% - 6] * 2", "A%"},
      {"a% = v%[v%[1] - 6]", "A%"},
      {"a% = v%[5] + 1", "A%"},             // no such element: an error, then on
      {"a% = v%[-1]", "A%"},
      {"a% = d%[0]", "A%"},                 // an empty dynamic array: a warning
      {"a% = v%[1, 1]", "A%"},
      {"f! = m![2, 1] * 2 + m![0,0]", "F!"},
      {"v%[a% - 6] = v%[1] + 1", "A%"},
      {"v%[(a% - 5) * 2] = -v%[4]", "A%"},
      {"m![1, 2] = a% / 2", "A%"},
      {"d%[3] = 9", "A%"},                  // a dynamic array grows
      {"v%[a%] = 1", "A%"},                 // no such element: the text path reports it
      {"v%[0] = 1 / z%", "A%"},
      {"a% = (v%[1] < v%[2]) AND (f! <= 4)", "A%"},
      // Texts, string variables and calls: whole values.
      {"a% = t$ + 1", "A%"},
      {"a% = \"5\" + a%", "A%"},
      {"a% = 1 + t$", "A%"},
      {"a% = t$ = \"12\" AND a% > 1", "A%"},
      {"a% = t$ < \"2\"", "A%"},
      {"a% = t$ $ 1", "A%"},
      {"a% = 1 $ 2 + 3", "A%"},
      {"f! = a% / 4 $ b%", "F!"},
      {"a% = LEN(t$) + 1", "A%"},
      {"f! = 1 + LEN(t$) * 2.5", "F!"},
      {"a% = -LEN(t$)", "A%"},
      {"a% = a% + LEN(t$) + LEN(\"abc\")", "A%"},
      {"a% = v%[1] * LEN(t$ + \"x\")", "A%"},
      {"a% = LEN(t$) / 0", "A%"},
      {"a% = %(a%)", "A%"},
      {"a% = $(1) + 2", "A%"},
      {"a% = NOSUCHFUNCTION(1) + 1", "A%"},   // error 101, then on
      {"v%[1] = v%[2] + LEN(t$)", "A%"},
      // String targets: a single item, the variable's own text appended to.
      {"t$ = a% + 1", "T$"},
      {"t$ = t$ + \"ab\" + t$", "T$"},
      {"t$ = \"x\" $ a% / 4", "T$"},
      {"t$ = (a% * 2)", "T$"},
      {"t$ = LEN(t$) + 1", "T$"},
      {"t$ = t$ < \"2\"", "T$"},
      // Built-in functions reading their arguments from prepared forms.
      {"t$ = LEFT$(t$, a% - 6) + MID$(t$ + \"ab\", 2, 2)", "T$"},
      {"t$ = CHR$(65 + a% MOD 26) $ RIGHT$(t$, 1)", "T$"},
      {"t$ = LEFT$(5, 1)", "T$"},             // a number for a text: error 216
      {"t$ = LEFT$(t$ + \"x\", 2)", "T$"},   // a text expression: read from the text
      {"t$ = MID$(t$, 2)", "T$"},             // too few arguments
      {"t$ = IF(a% > 100, t$ + \"x\", LEFT$(t$, 1)) + IF(a%, \"y\", 1 / z%)", "T$"},
      {"a% = IF(a%, a% * 2, 1) + IF(z%, 1 / z%, LEN(t$))", "A%"},
      {"a% = LEN(LEFT$(t$, 1)) + LEN((a%))", "A%"},
      // Elements of string arrays.
      {"t$ = h$[1] + \"x\" + h$[a% - 7]", "T$"},
      {"a% = h$[1] + 1", "A%"},
      {"a% = h$[a% - 6] = \"\" AND -h$[0] = 0", "A%"},
      {"t$ = h$[5]", "T$"},                   // no such element: an error, then on
      {"t$ = h$[v%[1] / z%]", "T$"},
      {"a% = LEN(h$[2]) + 1", "A%"},
      // Elements of a hash array: keys of texts, numbers and calls.
      {"t$ = hh[\"k\"] + hh[t$, \"x\"]", "T$"},
      {"a% = hh[\"k\"] * 2 + LEN(hh[a%])", "A%"},
      {"t$ = hh[\"none\"]", "T$"},            // no such element: a warning
      {"t$ = hh[LEFT$(t$, 2), \"x\"] $ hh[STR$(a%)]", "T$"},
      {"t$ = hh[t$ + \"\", LEN(1 / z%)]", "T$"},
      {"t$ = hh[NOSUCHFUNCTION(1)]", "T$"},
      // Simple variables after a call, looked up where they are read.
      {"a% = LEN(t$) + b%", "A%"},
      {"a% = LEN(t$) / z%", "A%"},
      {"t$ = LEFT$(t$, 1) + t$ + \"x\" $ f!", "T$"},
      {"a% = NOSUCHFUNCTION(1) + a%", "A%"},
      {"a% = (LEN(t$)) * a% - l&", "A%"},
      {"a% = %PEEKMESSAGE + a%", "A%"},
      // Brackets holding whole values.
      {"a% = (LEN(t$)) * 2", "A%"},
      {"a% = -(t$ + 1) + (a%)", "A%"},
      {"t$ = (t$ + \"x\") + (1 $ 2)", "T$"},
      {"a% = (h$[1]) = \"ab\" AND (t$ < \"2\")", "A%"},
      {"t$ = ((t$))", "T$"},
      {"a% = (LEN(t$) / 0) + 1", "A%"},
      {"a% = (NOSUCHFUNCTION(1)) + 1", "A%"},
      {"t$ = LEFT$((t$), 1)", "T$"},
      {"t$ = LEFT$((5), 1)", "T$"},
      {"a% = LEN((t$ + \"ab\"))", "A%"},
      {"t$ = ($TOLMVER)", "T$"},
      {"a% = (%PEEKMESSAGE)", "A%"},
      {"a% = a% + (LEN(t$))", "A%"},
      // System variables: read by the text path's own step, in order with
      // the errors and the state they clear.
      {"a% = %PCOUNT + 1", "A%"},
      {"a% = %pcount * -%WIN32", "A%"},
      {"a% = 1 / z% + %ERRNUMBER + %ERRNUMBER", "A%"},  // the error read, then cleared
      {"a% = (%ERROR + 2) * v%[%WIN32 + %PCOUNT]", "A%"},
      {"f! = !NOW * 0 + &17 + %101", "F!"},
      {"a% = $1F + a%", "A%"},
      {"a% = -$FF", "A%"},
      {"a% = %NOSUCHNAME + 1", "A%"},                    // error 100, then on
      {"a% = %12", "A%"},                                // no binary number, no DEF line
      {"a% = &INDEX", "A%"},                             // only in an array assignment
      {"a% = a% + %PEEKMESSAGE", "A%"},
      {"t$ = $TOLMVER + \"x\" $ %PCOUNT", "T$"},
      {"t$ = $NOSUCHNAME", "T$"},
      {"a% = $TOLMVER = \"0.9-32\" AND %WIN32", "A%"},
      {"a% = LEN($TOLMVER) + %PCOUNT", "A%"},
      {"t$ = LEFT$($TOLMVER, %PCOUNT)", "T$"},
      {"t$ = LEFT$(%PCOUNT, 1)", "T$"},                 // a number for a text: error 216
      // Text literals with escapes, expanded by the setting in force.
      {"t$ = \"a\\tb\" $ \"\\\\\"", "T$"},
      {"a% = LEN(\"a\\nb\") + (\"\\x41\" = \"A\")", "A%"},
      {"t$ = (\"a\\n\")", "T$"},
      {"t$ = LEFT$(\"\\t!\", 1)", "T$"},
      // Subscripts of number and string arrays holding texts, calls and
      // other whole values: each read on its own, as a hash array's keys.
      {"a% = v%[LEN(t$)] * 2", "A%"},
      {"a% = v%[(t$)] + 1", "A%"},
      {"a% = v%[\"2\"] - v%[$1F]", "A%"},
      {"a% = v%[1,2,3,4]", "A%"},             // too many subscripts: the text path's error
      {"a% = v%[1,]", "A%"},                  // an empty last subscript
      {"t$ = h$[\"1\"] $ h$[LEN(t$) - 1]", "T$"},
      {"a% = v%[2] + h$[t$]", "A%"},
      {"f! = -m![LEN(t$), 1] * 2", "F!"},
      {"a% = v%[NOSUCHFUNCTION(1)] + 1", "A%"},
      {"a% = v%[LEN(t$) / 0]", "A%"},
      // Elements after a call: their subscripts read on their own and their
      // arrays looked up where they are read.
      {"a% = (F(1)) + v%[1]", "A%"},
      // Brackets of numbers after a call: their names looked up where read.
      {"a% = LEN(t$) + (b% * 2)", "A%"},
      {"a% = F(1) + (a%) - -(b% - (v%[1] + l&))", "A%"},
      {"f! = LEN(t$) + -(f! / (z% + 0))", "F!"},
      {"a% = v%[LEN(t$)] + v%[1]", "A%"},
      {"a% = ((F(1)) + h$[0])", "A%"},
      {"v%[1] = LEN(t$) + v%[2]", "A%"},
      {"t$ = LEFT$(t$, 1) + h$[a% - 6] $ hh[t$]", "T$"},
      {"a% = LEN(t$) + v%[b% + v%[1]] - -v%[9]", "A%"},  // no such element: an error
      {"f! = LEN(t$) * (m![2, 1] + LEN(t$))", "F!"},
      // Members of a memory-area variable.
      {"a% = p#.x% + 1", "A%"},
      {"f! = p#.f! * (p#.y& - 1)", "F!"},
      {"a% = v%[p#.y& + 6] - p#.Y&", "A%"},
      {"a% = -p#.y&", "A%"},
      {"t$ = p#.name$ + \"!\"", "T$"},
      {"a% = p#.name$ = \"Bert\"", "A%"},
      {"a% = p#.none% + 1", "A%"},                       // no such member: an error
      {"a% = u#.x% + 1", "A%"},                          // no block, no structure
      {"t$ = u#.name$", "T$"},
      // Under WITH, and after a call, which the member step reads anew.
      {"a% = .x% * 2 + .Y&", "A%"},
      {"t$ = .name$ $ .f!", "T$"},
      {"a% = LEN(t$) + p#.x% - .y&", "A%"},
      {"t$ = LEFT$(t$, 1) + p#.name$ + .name$", "T$"},
      {"a% = LEN(t$) + u#.x%", "A%"},                    // no block: an error
      {"a% = LEN(t$) + p#.none%", "A%"},
      // Members of an array's elements, their subscripts read by the step.
      {"a% = pa#[1].x% + 1", "A%"},
      {"a% = pa#[a% - 6].x% * pa#[ 1 ].X%", "A%"},
      {"t$ = pa#[b% + 4].name$ + \"!\" + pa#[1].name$", "T$"},
      {"a% = pa#[0].x%", "A%"},                          // no block: an error
      {"a% = pa#[5].x% + pa#[a% / z%].x%", "A%"},        // no such element, a division by zero
      {"a% = LEN(t$) + pa#[1].x%", "A%"},                // after a call
      {"a% = pa#[1].none%", "A%"},
      // Memory-area variables read as values: their block's address.
      {"a% = (p# <> 0) + 1", "A%"},
      {"a% = u# + 1", "A%"},                             // no block: an error
      {"t$ = \"at \" $ (p# > 0) $ LEN(t$) $ (p# = 0)", "T$"},
      {"a% = LEN(p#.name$) + (pa# <> 0)", "A%"},         // not a variable: from the text
      // Members of a memory-area variable as targets, also under WITH.
      {"p#.x% = a% * 2 + p#.x%", "A%"},
      {"P#.F! = p#.f! / 4 + p#.y&", "A%"},
      {"p#.name$ = t$ + \"abcdef\"", "A%"},            // longer than the member
      {"p#.y& = 1 / z%", "A%"},                          // an error in the value
      {"p#.none% = 1", "A%"},                            // no such member: an error
      {"u#.x% = 1", "A%"},                               // no block: an error
      {".x% = .x% - 1", "A%"},
      {".name$ = LEFT$(t$, 1) $ .f!", "A%"},
      // Members of an array's elements as targets.
      {"pa#[1].x% = a% * 2 + pa#[1].x%", "A%"},
      {"pa#[a% - 6].name$ = t$ $ pa#[ 1 ].X%", "A%"},
      {"pa#[0].x% = 1", "A%"},                           // no block: an error
      {"pa#[5].f! = 1", "A%"},                           // no such element
      {"pa#[a% / z%].x% = 2", "A%"},                     // an error in the subscript
      {"pa#[1].none% = 3", "A%"},                        // no such member
      {"pa#[1].y& = 1 / z%", "A%"},                      // an error in the value
      // Values reading the target's own element.
      {"pa#[1].y& = pa#[1].y& * 3 + pa#[1].x% - 1", "A%"},
      {"pa#[a% - 6].f! = (pa#[a% - 6].f! + pa#[a% - 6].x%) / 4 + pa#[a% - 6].y&", "A%"},
      {"pa#[1].y& = pa#[1].y& / z% + pa#[1].x%", "A%"},  // an error between two reads
      {"pa#[1].y& = pa#[1].none% + pa#[1].x%", "A%"},    // a member it lacks first
      {"pa#[1].x% = pa#[1].name$ + pa#[1].x%", "A%"},    // a text member
      {"pa#[a% - 6].y& = pa#[a% - 5].y& + pa#[a% - 6].x%", "A%"},  // another element beside
      {"pa#[0].y& = pa#[0].y& + 1", "A%"},               // no block
  };
  for (const LetCase& c : cases)
    ExpectSameOutcome(PreparedPath(c.Text, c.Target), TextPath(c.Text, c.Target), c.Text);
}

// A member target is written from the prepared form, also under WITH and
// of an element; a variable without a block is handed back.
TEST_F(PreparedLetTest, MemberTargetsRunPrepared) {
  Declare();
  TPreparedLet let, with;
  PrepareLet(let, "p#.x% = a% * 2");
  PrepareLet(with, ".x% = .x% + 1");
  Start("p#.x% = a% * 2");
  EXPECT_TRUE(RunPreparedLet(let, params_));
  Start(".x% = .x% + 1");
  EXPECT_TRUE(RunPreparedLet(with, params_));
  Start("a% = p#.x%");
  LetStatement(params_);
  EXPECT_EQ(Variable("A%")->Cell->Int, 15);
  WithPrefix = "U#";
  Start(".x% = .x% + 1");
  EXPECT_FALSE(RunPreparedLet(with, params_));
  TPreparedLet element;
  PrepareLet(element, "pa#[a% - 6].x% = 5");
  Start("pa#[a% - 6].x% = 5");
  EXPECT_TRUE(RunPreparedLet(element, params_));
}

// Assignments the text path runs, whose target's subscripts and value are
// read from the statement's prepared forms: the same outcome as from the
// text, on the run that prepares them and on a second one.
TEST_F(PreparedLetTest, TargetSubscriptsReadAsFromTheText) {
  const LetCase cases[] = {
      {"h$[a% MOD 3] = t$ + \"x\"", "T$"},
      {"h$[ LEN(t$) ] = a%, b%", "T$"},
      {"hh[t$ $ a%, \"y\"] = a% * 2", "T$"},
      {"hh[hh[\"k\"]] = \"z\"", "T$"},
      {"v%[a% MOD 4] = v%[1] + 1", "A%"},
      {"m![v%[1] + 4, a% - 5] = f!", "A%"},
      {"v%[a% / z%] = 1", "A%"},          // an error in the subscript, then on
      {"v%[a%] = 1", "A%"},                 // no such element
      {"v%[late%] = 1", "A%"},              // not declared: from the text
      {"v%[1,] = 1", "A%"},                 // an empty last subscript: from the text
      {"v%[1, 2, 3, 4] = 1", "A%"},         // too many subscripts
      {"d%[a% * 2] = 5", "A%"},             // a dynamic array grows
      {"nosuch[a%] = 1", "A%"},             // no such array
  };
  // The string and hash arrays' contents, keys and values in turn.
  const auto texts = [&] {
    std::vector<std::string> all;
    for (const TVarText& element : Array("H$")->Storage->StrArr) all.push_back(element.Get());
    for (const THashStr& entry : Array("HH")->Storage->ASSArr) {
      all.push_back(entry.Key);
      all.push_back(entry.Value.Get());
    }
    return all;
  };
  for (const LetCase& c : cases) {
    const Outcome want = TextPath(c.Text, c.Target);
    const std::vector<std::string> wantTexts = texts();
    TPreparedItems items;
    items.Reset(c.Text, SourceSyntax);
    for (int pass = 0; pass < 2; ++pass) {
      Declare();
      Start(c.Text);
      BeginStatementItems(&items);
      LetStatement(params_);
      StatementItems = nullptr;
      const std::string at = std::string(c.Text) + " pass " + std::to_string(pass);
      ExpectSameOutcome(Record(c.Target), want, at);
      EXPECT_EQ(texts(), wantTexts) << at;
    }
  }
  // The subscripts were prepared once, by the name as written.
  TPreparedItems items;
  items.Reset("hh[t$ $ a%, \"y\"] = a%", SourceSyntax);
  Declare();
  Start("hh[t$ $ a%, \"y\"] = a%");
  BeginStatementItems(&items);
  LetStatement(params_);
  StatementItems = nullptr;
  ASSERT_EQ(items.Targets.size(), 1u);
  EXPECT_TRUE(items.Targets[0]->Usable);
  EXPECT_EQ(items.Targets[0]->Subscripts.Parts.size(), 2u);
}

// A handler that reads its arguments with EvalParam itself, or skips one as
// IF does, gets them from the call's prepared form: the argument is known
// by where StatementArgs begins, blanks before it passed over.
TEST_F(PreparedLetTest, HandlersReadingWithEvalParamGetPreparedArguments) {
  Declare();
  TPreparedExpression e;
  PrepareExpression(e, "IF(a% > 1, b% * 2, \"x\" $ LEN(t$))");
  ASSERT_TRUE(e.Usable);
  const TPreparedOperand& op = e.Operands[0];
  ASSERT_EQ(op.Arguments.size(), 3u);
  TFunctionCall call{params_};
  call.Prepared = &op;
  ArgumentCall = &call;
  ArgumentCallNesting = EvalNesting;
  StatementArgs = op.ArgumentList;
  EXPECT_FALSE(EvalParam(params_, ',', EvalMode::Any));
  EXPECT_EQ(call.NextArgument, 1u);
  EXPECT_EQ(EvalResult.IntValue, 1);
  SkipPastDelimiter(',');
  ASSERT_EQ(StatementArgs, " \"x\" $ LEN(t$)");
  EXPECT_TRUE(EvalParam(params_, ')', EvalMode::Any));  // a literal first
  EXPECT_EQ(call.NextArgument, 3u);
  EXPECT_EQ(EvalResult.Text, "x2");
  EXPECT_EQ(StatementArgs, "");
  // A text that is no argument's own is read from the text.
  StatementArgs = "b% * 3";
  EvalParam(params_, ')', EvalMode::Any);
  EXPECT_EQ(EvalResult.IntValue, -9);
  EXPECT_EQ(call.NextArgument, 3u);
  ArgumentCall = nullptr;
}

// A prepared LET leaves the texts of its value to be written when read; a
// statement of the text path after it replaces the value, texts and all.
TEST_F(PreparedLetTest, WaitingTextsNeverOutliveTheirValue) {
  Declare();
  TPreparedLet let;
  PrepareLet(let, "a% = a% + 3");
  Start("a% = a% + 3");
  ASSERT_TRUE(RunPreparedLet(let, params_));
  Start("t$ = \"x\"");
  LetStatement(params_);
  WritePendingResultTexts();
  EXPECT_EQ(EvalResult.Text, "x");
  Start("a% = a% + 3");
  ASSERT_TRUE(RunPreparedLet(let, params_));
  WritePendingResultTexts();
  EXPECT_EQ(EvalResult.Text, "13");
  EXPECT_TRUE(EvalResult.WideText == L"13");
}

// Forms the prepared path leaves to the text path.
TEST_F(PreparedLetTest, OtherFormsAreNotPrepared) {
  const char* texts[] = {
      "a% = b% + ",   "a% = LEN(t$) + ((((((((((b%))))))))))",
      "x#[1].m = 1",     "a% = b%, 3",
      "a% = b%[]",       "a%",             "a% = ",          ".m%%% = 1",
      "x#.m&&& = 1",     "x#.y#.m% = 1",   "x#.m = 1",       ".SUPER.m% = 1",
      "t$ = a%, 1",      "a% = v%[]",     "a% = v%[1][2]",
      "a% = (b%",      "a% = (b%) c%",   
      "v%[v%[1]] = 1",   "v%[4 / a%] = 1", "v%[] = 1",       "a% = --b%",
      "a% = x.y$",      "v%[t$] = 1",
      // System variables and members the prepared form leaves to the text
      // path: texts inside indexes, one that may run program code before a
      // name, also inside a bracket, and other forms.
      "t$ = hh[LEN(t$), t$]", 
      "a% = %\xC4X",       "a% = %",         "a% = .SUPER.x%",
      "a% = p#[1.5].x%",   "a% = .x%.y%",    "a% = pa#[LEN(t$)].x%",    "a% = p#.pt",             "a% = p#.draw@",
      "a% = p.x%",         "a% = p#.x%.y%",  "a% = %PCOUNT.X",
  };
  for (const char* text : texts) {
    TPreparedLet let;
    PrepareLet(let, text);
    EXPECT_FALSE(let.Usable) << text;
  }
}

// Brackets of whole values and subscripts read on their own nest as deep as
// the other parts at most: a deeper nest is left to the text path instead of
// being read once per level.
TEST_F(PreparedLetTest, TopLevelPartsNestAsDeepAsOtherParts) {
  const auto nested = [](size_t levels) {
    return "t$ = " + std::string(levels, '(') + "t$" + std::string(levels, ')');
  };
  for (const size_t levels : {size_t(1), size_t(8)}) {
    TPreparedLet let;
    PrepareLet(let, nested(levels));
    EXPECT_TRUE(let.Usable) << levels;
  }
  for (const size_t levels : {size_t(9), size_t(20000)}) {
    TPreparedLet let;
    PrepareLet(let, nested(levels));
    EXPECT_FALSE(let.Usable) << levels;
  }

  // Elements: eight levels of number parts, then subscripts read on their
  // own, eight levels of them; a parameter slot's bracket is the one a
  // number part at the bottom holds.
  const auto elements = [](size_t levels, const char* inner) {
    std::string text;
    for (size_t i = 0; i < levels; ++i) text += "v%[";
    return text + inner + std::string(levels, ']');
  };
  const struct {
    size_t Levels;
    const char* Inner;
    PreparedOperandKind Kind;
  } kinds[] = {
      {8, "0", PreparedOperandKind::Element},
      {8, "%(1)", PreparedOperandKind::Element},
      {9, "0", PreparedOperandKind::KeyedElement},
      {16, "%(1)", PreparedOperandKind::KeyedElement},
  };
  for (const auto& k : kinds) {
    TPreparedLet let;
    PrepareLet(let, "a% = " + elements(k.Levels, k.Inner));
    EXPECT_TRUE(let.Usable) << k.Levels << k.Inner;
    ASSERT_EQ(let.Value.Operands.size(), 1u);
    EXPECT_EQ(let.Value.Operands[0].Kind, k.Kind) << k.Levels << k.Inner;
  }
  for (const size_t levels : {size_t(17), size_t(5000)}) {
    TPreparedLet let;
    PrepareLet(let, "a% = " + elements(levels, "0"));
    EXPECT_FALSE(let.Usable) << levels;
  }
}

// A name that is no declared numeric simple variable when the line runs
// hands the statement back with nothing changed; once it is declared the
// same preparation runs.
TEST_F(PreparedLetTest, NamesAreLookedUpOnEveryRun) {
  TPreparedLet let;
  PrepareLet(let, "a% = late% + 1");
  ASSERT_TRUE(let.Usable);
  Declare();
  Start("a% = late% + 1");
  EXPECT_FALSE(RunPreparedLet(let, params_));
  EXPECT_EQ(Variable("A%")->Cell->Int, 7);
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(EvalResult.Text, "left over");
  EXPECT_EQ(StatementArgs, "a% = late% + 1");
  EXPECT_FALSE(StatementHandled);
  Var("late% = 41");
  Start("a% = late% + 1");
  EXPECT_TRUE(RunPreparedLet(let, params_));
  EXPECT_EQ(Variable("A%")->Cell->Int, 42);
  // Inside an expression whose operators still wait, the text path runs.
  OperatorTop = OperatorBase + 1;
  EXPECT_FALSE(RunPreparedLet(let, params_));
  OperatorTop = OperatorBase;
}

// A statement's items read one after another by EvalParam, as handlers
// read them, the same from their prepared forms (on a first run, which
// prepares them, and a second one) as from the text: every value, the
// delimiter, what is left of the text, LastItemFlag, OperandName, the error
// and what EvalParam returns.
struct ItemsCase {
  const char* Text;
  size_t Prefix;      // characters a handler takes off first ("#1,")
  const char* Reads;  // per read its terminator: "p" an item of a list, "," or " " (the rest);
                      // "s" an item of a list read as a text
};

TEST_F(PreparedLetTest, StatementItemsReadAsFromTheText) {
  const ItemsCase cases[] = {
      {"a%, b%; f!", 0, "ppp"},
      {"a% + 1, t$ + \"x\"; LEN(t$) * 2, -b%", 0, "pppp"},
      {"(a%), -(b% - 1), v%[1] * 2, m![2, 1]", 0, "pppp"},
      {"a%,", 0, "pp"},
      {"a%;", 0, "pp"},
      {"\"lit\", a%, \"x\" + t$", 0, "ppp"},
      {"a% / z%, 1", 0, "pp"},                 // an error, then on
      {"a%, , b%", 0, "ppp"},                  // an empty item: the text path's
      {"1, 10, 2", 0, ",, "},
      {"a%, v%[2] + 1, -1", 0, ",, "},
      {"a% + LEN(t$)", 0, " "},
      {"a% + 1, 2", 0, "  "},                  // the rest stops at a top-level ","
      {"5", 0, ","},                          // "," at the end: a missing argument
      {"t$, a%", 0, "sp"},
      {"a%, t$", 0, "sp"},                    // a number for a text: error 216
      {"t$ + \"x\", 1", 0, "sp"},             // a text expression: read from the text
      {"#1, a%, b%", 3, "pp"},
      {"#1,a%;\"b\"", 3, "pp"},
      {"LEN(t$), LEFT$(t$, 1); a%", 0, "ppp"},
      {"NOSUCHFUNCTION(1), a%", 0, "pp"},
      {"late%, a%", 0, "pp"},                 // not declared: the text path reports it
      {"(t$ + \"x\"), (LEN(t$)); -(t$)", 0, "ppp"},
      {"(t$), (5)", 0, "ss"},                 // a bracket read as a text: from the text
      {"\"a\\tb\", \"c\\\\d\" $ t$", 0, "pp"},  // escapes expanded
      {"\"a\\tb\"; \"c\\\\d\"", 0, "ss"},
      {"\"a\\tb\", \"c\\\\d\"", 0, "rr"},      // escapes kept: from the text
      // Terminators that end an item at their own character as well: the
      // corners of the coordinate forms, area writes and INI entries.
      {"a%, b% - a% + 1, 2", 0, ",-, "},
      {"a%, v%[1] - 20, (a% - 1) > LEN(t$), 100 ; 0", 0, ",-,>,; "},
      {"a% * 8 = a% + 1", 0, "= "},
      {"t$ = \"x\" $ t$", 0, "= "},
      {"a% <> b% = 1, 2", 0, "= "},           // "<>" is an operator, "=" ends the item
      {"a% >= b% > 1", 0, "> "},              // ">" ends the item before ">="
      {"a% ; b%", 0, "; "},
      {"-5 - 10, 10", 0, "-, "},              // a missing argument: from the text
      {"a% - 3", 0, "--"},                    // "-" at the end: from the text
      {"a% / z% - 3", 0, "- "},               // an error, then on
  };
  struct Read {
    bool Literal;
    TRPar Result;
    std::string Args, Operand, Detail;
    int32_t Error, Last;
  };
  const auto run = [&](const ItemsCase& c, TPreparedItems* items) {
    Declare();
    Start(c.Text);
    StatementArgs.erase(0, c.Prefix);
    LastItemFlag = 0;
    BeginStatementItems(items);
    std::vector<Read> reads;
    for (const char* r = c.Reads; *r; ++r) {
      // 's' a text, 'r' a raw text (escapes kept), each a list item.
      const bool text = *r == 's' || *r == 'r';
      const char t = text ? TermListItem : *r;
      const int mode = *r == 's' ? EvalMode::String : *r == 'r' ? EvalMode::RawString : EvalMode::Any;
      const bool literal = EvalParam(params_, t, mode);
      WritePendingResultTexts();
      reads.push_back({literal, EvalResult, StatementArgs, OperandName, ErrorText, ErrorNumber,
                       LastItemFlag});
    }
    StatementItems = nullptr;
    return reads;
  };
  for (const ItemsCase& c : cases) {
    const std::vector<Read> want = run(c, nullptr);
    TPreparedItems items;
    items.Reset(c.Text, SourceSyntax);
    for (int pass = 0; pass < 2; ++pass) {
      const std::vector<Read> got = run(c, &items);
      ASSERT_EQ(got.size(), want.size());
      for (size_t i = 0; i < got.size(); ++i) {
        const Read& g = got[i];
        const Read& w = want[i];
        const std::string at = std::string(c.Text) + " #" + std::to_string(i);
        EXPECT_EQ(g.Literal, w.Literal) << at;
        EXPECT_EQ(g.Result.ValueType, w.Result.ValueType) << at;
        EXPECT_EQ(g.Result.IntValue, w.Result.IntValue) << at;
        EXPECT_EQ(g.Result.Int64Value, w.Result.Int64Value) << at;
        EXPECT_EQ(std::memcmp(&g.Result.FloatValue, &w.Result.FloatValue, sizeof(double)), 0) << at;
        EXPECT_EQ(g.Result.Text, w.Result.Text) << at;
        EXPECT_TRUE(g.Result.WideText == w.Result.WideText) << at;
        EXPECT_EQ(g.Result.Delimiter, w.Result.Delimiter) << at;
        EXPECT_EQ(g.Args, w.Args) << at;
        EXPECT_EQ(g.Operand, w.Operand) << at;
        EXPECT_EQ(g.Error, w.Error) << at;
        EXPECT_EQ(g.Detail, w.Detail) << at;
        EXPECT_EQ(g.Last, w.Last) << at;
      }
    }
  }
  // The forms are prepared where the reads began.
  TPreparedItems items;
  items.Reset("a%, b%; f!", SourceSyntax);
  Declare();
  Start("a%, b%; f!");
  BeginStatementItems(&items);
  LastItemFlag = 0;
  while (!LastItemFlag) EvalParam(params_, TermListItem, EvalMode::Any);
  StatementItems = nullptr;
  ASSERT_EQ(items.Items.size(), 3u);
  EXPECT_TRUE(items.Items[2]->Expression.Usable);
  // So are the corners of a rectangle, each read up to its own stop.
  items.Reset("a%, b% - a% + 1, 2", SourceSyntax);
  Start("a%, b% - a% + 1, 2");
  BeginStatementItems(&items);
  for (const char t : {',', '-', ',', TermRest}) EvalParam(params_, t, EvalMode::Any);
  StatementItems = nullptr;
  ASSERT_EQ(items.Items.size(), 4u);
  for (const auto& item : items.Items) EXPECT_TRUE(item->Expression.Usable) << item->Start;
  EXPECT_EQ(items.Items[1]->Terminator, '-');
}

}  // namespace
