// Unit tests of function calls in compiled code: built-in handlers by
// function byte, the parameter functions, user procedures and DEF functions
// by line target, SUBPROCs for family members, methods of objects and
// functions imported by name.
#include <gtest/gtest.h>

#include <windows.h>

#include "code_eval_fixture.h"
#include "core/low_blocks.h"
#include "core/message_table.h"
#include "core/structures.h"
#include "core/with_state.h"
#include "runtime/code_functions.h"
#include "runtime/code_sysvars.h"

namespace {

const char kAddProc[] =
    "PROC ADD\r\n"
    "RETURN %(1) * 10 + %(2)\r\n"
    "ENDPROC";

TEST_F(CodeEvalTest, UserFunctionGetsAFreshParameterBlock) {
  params_.Slots[1].Int64 = 99;
  params_.Slots[1].Text.Assign("99");
  const TRPar& r = Eval("ADD(3, 4) + 1, %(1)", kAddProc, ',');
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(r.Int64Value, 35);
  // The calling statement goes on with its own parameters and next argument.
  EvalParam(params_, TermRest, EvalMode::Any);
  EXPECT_EQ(EvalResult.IntValue, 99);
  EXPECT_EQ(CallDepth, 0);
}

TEST_F(CodeEvalTest, UserFunctionArgumentWithDotIsTheCallersWithObject) {
  // Inside the call the WITH object is the text of EvalResult (here empty);
  // an argument ".X" still means a member of the caller's WITH object.
  const std::string coded = Coded("ECHO(.Q$)",
                                  "PROC ECHO\r\n"
                                  "RETURN $(1)\r\n"
                                  "ENDPROC");
  WithPrefix = "W#";
  ErrorNumber = 0;
  StatementArgs = coded;
  EvalParam(params_, TermRest, EvalMode::Any);
  // No W# exists: the member reference W#.Q$ is reported as undeclared.
  EXPECT_EQ(ErrorNumber, Err::VarNotDeclared);
  EXPECT_EQ(ErrorText, "W#.Q$");
  EXPECT_EQ(WithPrefix, "W#");
  WithPrefix.clear();
}

TEST_F(CodeEvalTest, DefFunctions) {
  const char program[] =
      "DEF MUL(2) !(1) * 10 + !(2)\r\n"
      "DEF OLD(1) *\"USER.EXE\", \"Dummy\"\r\n"
      "DEF BAD(16) 1\r\n"
      "DEF PID(0) !\"kernel32.dll\", \"GetCurrentProcessId\"\r\n"
      "DEF NODLL(0) !\"no_such_library_x.dll\", \"F\"\r\n"
      "DEF NOFN(0) !\"kernel32.dll\", \"NoSuchFunctionX\"";
  const struct {
    const char* Call;
    int32_t Error;
  } errors[] = {
      {"OLD(1)", Err::SixteenBitDll},
      {"BAD(1)", Err::ParamCountRange},
      {"NODLL()", Err::DllLoadFailed},
      {"NOFN()", Err::DllFunctionMissing},
  };
  EXPECT_DOUBLE_EQ(Eval("MUL(3, 4)", program).FloatValue, 34);
  EXPECT_EQ(ErrorNumber, 0);
  const TRPar& pid = Eval("PID()", program);
  EXPECT_EQ(pid.ValueType, VT_INT64);
  EXPECT_EQ(pid.Int64Value, int64_t(GetCurrentProcessId()));
  for (const auto& e : errors) {
    Eval(e.Call, program);
    EXPECT_EQ(ErrorNumber, e.Error) << e.Call;
  }
}

TEST_F(CodeEvalTest, ProtectedProgramsAreReadThroughTheirLineKey) {
  const char program[] =
      "DEF %TEN 10\r\n"
      "DEF TWICE(1) !(1) * 2\r\n"
      "SUBPROC GET.HALF\r\n"
      "RETURN %(1) / 2\r\n"
      "ENDPROC\r\n"
      "PROC ADD\r\n"
      "RETURN %(1) * 10 + %(2)\r\n"
      "ENDPROC";
  const std::string coded = Coded("ADD(%TEN, TWICE(3)) + GET(\"HALF\", 8)", program, true);
  ASSERT_TRUE(CodeScrambled);
  EXPECT_DOUBLE_EQ(EvalCoded(coded).FloatValue, 110.0);
  EXPECT_EQ(ErrorNumber, 0);
}

TEST_F(CodeEvalTest, FamilyMemberFallsBackToItsSubProc) {
  const char program[] =
      "SUBPROC GET.TWICE\r\n"
      "RETURN %(1) * 2\r\n"
      "ENDPROC";
  EXPECT_EQ(Eval("GET(\"twice\", 21) + 1", program).Int64Value, 43);
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(CallDepth, 0);
  // Without such a SUBPROC the family reports its own error.
  Eval("GET(\"NOPE\", 1)", program);
  EXPECT_EQ(ErrorNumber, Err::UnknownSwitch);
  EXPECT_EQ(CallDepth, 0);
  EXPECT_FALSE(CallCodeSubProc(params_, "GET.NOPE"));
}

TEST_F(CodeEvalTest, BuiltinsAndParameterFunctionsByByte) {
  Settings.Decimals = 4;
  EXPECT_EQ(Eval("GET(\"DECIMALS\") * 2").Int64Value, 8);
  params_.Slots[2].Int64 = 7;
  params_.Slots[2].Float = 7.5;
  params_.Slots[2].Text.Assign("seven");
  EXPECT_EQ(Eval("%(2)").IntValue, 7);
  EXPECT_DOUBLE_EQ(Eval("!(2)").FloatValue, 7.5);
  EXPECT_EQ(Eval("$(1 + 1)").Text, "seven");
  Eval("%(16)");
  EXPECT_EQ(ErrorNumber, Err::ParamCountRange);
}

TEST_F(CodeEvalTest, ImportedFunctionNotInTheTable) {
  Eval("NOSUCHIMPORT(1, 2)");
  EXPECT_EQ(ErrorNumber, Err::UnknownFunction);
  EXPECT_EQ(ErrorText, "NOSUCHIMPORT");
}

TEST_F(CodeEvalTest, UnknownLineTarget) {
  Coded("1");
  // A call by target whose line is neither PROC nor DEF.
  StatementArgs = EncodeTarget(1);
  ErrorNumber = 0;
  CallCodeFunction(20, params_);
  EXPECT_EQ(ErrorNumber, Err::UnknownFunction);
}

// A class PT with X% and the method GET@ on an object P# of it.
class CodeMethodTest : public CodeEvalTest {
 protected:
  void SetUp() override {
    CodeEvalTest::SetUp();
    ClearStructures();
  }
  void TearDown() override {
    if (block_) FreeLowBlock(block_);
    ClearStructures();
    CodeEvalTest::TearDown();
  }

  void DeclareObject(int32_t methodLine, char visibility) {
    MemberTable.resize(1);
    MemberTable.push_back({"X%", '%', visibility, 0, 2, 0});
    MemberTable.push_back({"GET@", '@', '+', methodLine, 4, 2});
    MemberCount = 2;
    StructTable.resize(1);
    StructTable.push_back({"PT", 'o', 6, 1, 2});
    StructCount = 1;
    block_ = AllocateLowBlock(6);
    *reinterpret_cast<int16_t*>(uintptr_t(block_)) = 4;
    Bereich& area = VarTable[size_t(AddVariable("P#", TypeChar::Area))].Cell->Area;
    area = Bereich{'o', block_, block_, 6, 1};
  }

  uint32_t block_ = 0;
};

TEST_F(CodeMethodTest, MethodRunsWithTheObjectAsCurrentObject) {
  // Program line 2 is the method's head (line 1 is the "$P-" line).
  const std::string coded = Coded("p#.get(5), p#.get@",
                                  "PROC PT.GET\r\n"
                                  "RETURN .X% * 10 + %(1)\r\n"
                                  "ENDPROC");
  DeclareObject(2, '-');  // private: readable inside its own method only
  const TRPar& r = EvalCoded(coded, ',');
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(r.Int64Value, 45);
  EXPECT_TRUE(WithPrefix.empty());
  // A method reference gives its PROC line and the object part.
  EvalParam(params_, TermRest, EvalMode::Any);
  EXPECT_EQ(EvalResult.IntValue, 2);
  EvalCoded("p#.x%");
  EXPECT_EQ(ErrorNumber, Err::MemberNotAccessible);
}

TEST_F(CodeMethodTest, SuperTakesTheInheritedMethod) {
  Coded("1");
  DeclareObject(5, '+');
  // The derived class's GET@ comes after the inherited one.
  MemberTable.push_back({"GET@", '@', '+', 9, 4, 6});
  MemberCount = 3;
  StructTable[1].LastMember = 3;
  WithPrefix = "P#";
  const struct {
    const char* Reference;
    int32_t Line;
  } cases[] = {{".GET@", 9}, {".SUPER.GET@", 5}, {"P#.GET@", 9}};
  for (const auto& c : cases) {
    ErrorNumber = 0;
    EvalResult.Clear();
    EvalResult.Text = c.Reference;
    GetCodeMemberValue(EvalMode::Any);
    EXPECT_EQ(ErrorNumber, 0) << c.Reference;
    EXPECT_EQ(EvalResult.IntValue, c.Line) << c.Reference;
    EXPECT_EQ(EvalResult.Text, "P#") << c.Reference;
  }
  WithPrefix.clear();
}

TEST_F(CodeMethodTest, MembersOfArrayElements) {
  Coded("1");
  DeclareObject(0, '+');
  TVarArr& objects = ArrayTable[size_t(AddArray("A#", TypeChar::Area, false))];
  objects.Bound1 = 1;
  ResizeArrayStorage(objects, 2);
  objects.Count = 2;
  objects.Storage->PtrArr[1] = Bereich{'o', block_, 0, 6, 1};

  const TRPar& r = EvalCoded("a#[0+1].x%*2");
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(r.Int64Value, 8);
  const struct {
    const char* Coded;
    int32_t Error;
  } failures[] = {
      {"a#[2].x%", Err::NoSuchElement},
      {"a#[0].x%", Err::AreaNotDimensioned},    // an element without a block
      {"a#[1].y%", Err::NotInObject},           // reported before 215
      {"b#[1].x%", Err::VarNotDeclared},
      {"a#[0,0,0,0].x%", Err::TooManyDimensions},
  };
  for (const auto& f : failures) {
    EvalCoded(f.Coded);
    EXPECT_EQ(ErrorNumber, f.Error) << f.Coded;
  }
}

}  // namespace
