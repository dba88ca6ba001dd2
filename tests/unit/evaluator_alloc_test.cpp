// The evaluator re-reads every statement each time it runs; once its working
// texts have grown to size, evaluating a statement must not allocate. This
// file counts the allocations of operator new for the whole test program.
#include <cstdlib>
#include <new>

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
