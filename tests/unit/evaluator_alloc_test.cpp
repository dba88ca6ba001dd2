// The evaluator re-reads every statement each time it runs; once its working
// texts have grown to size, evaluating a statement must not allocate, nor
// must the executor running a statement, a procedure call or a user
// function, in the interpreter or in compiled code. This file counts the
// allocations of operator new for the whole test program.
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "code_fixture.h"
#include "eval_fixture.h"
#include "exec/upcall_setup.h"
#include "exec_fixture.h"

namespace {
long AllocationCount = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++AllocationCount;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST_F(EvalTest, WarmEvaluationAllocatesNothing) {
  Var("a% = 3");
  Var("t$ = \"some text\"");
  Var("d![] = 1.5, 2.5, 3.5");
  Var("HASH h[] = \"key\\xFEvalue\"");
  const char* statements[] = {
      "a% * 2 + d![a% - 2] * (a% - 1) ^ 2 - 7 \\ 2 MOD 3, a%",
      "t$ + \"\\t!\" $ a% = \"some text\\t!3\" AND a% <> 4 OR a% >= 1 << 2",
      "h[\"key\"] + \"/\" + t$; -a% / 4 +% 10",
      "1.25E2 + 0x10 - $FF + (((a%)))",
  };
  // The executor puts each statement's text into StatementArgs; the working
  // texts trade storage with it, so a few runs pass before all have grown.
  auto runAll = [&] {
    for (const char* s : statements) {
      StatementArgs.assign(s);
      LastItemFlag = 0;
      while (!StatementArgs.empty()) EvalParam(params_, TermListItem, EvalMode::Any);
    }
  };
  for (int i = 0; i < 4; ++i) runAll();
  ASSERT_EQ(ErrorNumber, 0) << ErrorText;
  const long before = AllocationCount;
  for (int i = 0; i < 4; ++i) runAll();
  EXPECT_EQ(AllocationCount - before, 0);
  EXPECT_EQ(ErrorNumber, 0);
}

// Programs run with the real function and system-variable dispatchers.
class ExecAllocTest : public ExecTest {
 protected:
  void SetUp() override {
    ExecTest::SetUp();
    InstallUpcalls();
  }
  void TearDown() override {
    ExecTest::TearDown();
    Upcalls.CallFunction = DefaultCallFunction;
    Upcalls.GetSystemVar = DefaultGetSystemVar;
  }
};

// A loop that calls a procedure as a statement and a user function inside
// an expression, both with a text argument too long to be stored in place:
// a hundred passes more must cost no more allocations than the odd one of a
// working text that trades its storage with another and grows once.
TEST_F(ExecAllocTest, WarmStatementsAndCallsAllocateNothing) {
  auto program = [](const char* passes) -> std::vector<std::string> {
    return {"DECLARE i%, s%, t$",
            "s% = 0",
            "t$ = \"a text longer than the texts kept in place\"",
            std::string("FOR i%, 1, ") + passes,
            "  AddTo 1, t$",
            "  s% = s% + Twice(i%, t$) - LEN(t$)",
            "  IF s% > 1000",
            "    s% = s% - 1000",
            "  ENDIF",
            "ENDFOR",
            "PROC AddTo",
            "  s% = s% + %(1) + LEN($(2))",
            "ENDPROC",
            "PROC Twice",
            "  RETURN %(1) * 2",
            "ENDPROC"};
  };
  auto allocationsOf = [&](const char* passes) {
    const long before = AllocationCount;
    RunProgram(program(passes));
    const long used = AllocationCount - before;
    EXPECT_EQ(ErrorNumber, 0) << ErrorText << " in line " << ErrorLine;
    return used;
  };
  allocationsOf("300");
  const long few = allocationsOf("100");
  const long many = allocationsOf("200");
  EXPECT_LE(many - few, 2);
}

}  // namespace

namespace {

using CodeAllocTest = CodeLoadTest;

// The same compiled program run for a few passes and for many more: every
// pass runs its statements (assignments, a condition, a procedure call with
// arguments and a user function in an expression; lines longer than a short
// string) without allocating, so both runs allocate alike.
TEST_F(CodeAllocTest, WarmStatementsAndCallsAllocateNothing) {
  auto allocationsFor = [&](const char* passes) {
    const std::vector<std::string> program = {
        "DECLARE i%, n%, s%, t!",
        std::string("n% = ") + passes,
        "s% = 0",
        "t! = 0",
        "FOR i%, 1, n%",
        "  s% = s% + i% * 2 - 1",
        "  s% = s% - (i% + i% * 3 - i% * 4) + (n% MOD 7) * 0",
        "  IF s% > 5",
        "    t! = t! + 0.5",
        "  ENDIF",
        "  ADDUP i%, 3",
        "  s% = s% - TWICE(i%)",
        "ENDFOR",
        "PROC ADDUP",
        "  s% = s% + %(1) + %(2)",
        "ENDPROC",
        "PROC TWICE",
        "  RETURN %(1) + %(1)",
        "ENDPROC",
    };
    const long before = AllocationCount;
    RunSource(program);
    EXPECT_EQ(ErrorNumber, 0) << ErrorText;
    return AllocationCount - before;
  };
  allocationsFor("900");  // the first run lets the working texts grow
  // 800 passes more: one of the texts that trade storage may still grow
  // once, but no pass allocates.
  const long few = allocationsFor("100");
  EXPECT_LE(allocationsFor("900") - few, 2);
}

}  // namespace
