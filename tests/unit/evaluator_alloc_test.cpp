// The evaluator re-reads every statement each time it runs; once its working
// texts have grown to size, evaluating a statement must not allocate, and
// neither must a warmed-up statement or procedure call of compiled code.
// This file counts the allocations of operator new for the whole test
// program.
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "code_fixture.h"
#include "eval_fixture.h"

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
