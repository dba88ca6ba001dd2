// The random-number generator, RND and RANDOMIZE.
#include "builtins/random_numbers.h"

#include <windows.h>

#include <random>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/evaluator.h"
#include "core/function_results.h"
#include "core/settings.h"
#include "core/statement_state.h"

namespace {

std::mt19937& Generator() {
  static std::mt19937 generator(0);
  return generator;
}

int32_t LastSeed = 0;

}  // namespace

uint32_t NextRandomDraw() {
  if (Settings.RandSeed != LastSeed) {
    const int32_t seed = Settings.RandSeed;
    Generator().seed(static_cast<uint32_t>(seed));
    Settings.RandSeed = LastSeed = ~seed;
  }
  return static_cast<uint32_t>(Generator()());
}

// RND(): a float in [0, 1). RND(n): a long integer in 0..n-1 for n > 0, in
// n+1..0 for n < 0, 0 for n = 0.
void FnRnd(TFunctionCall& call) {
  call.FunctionFound = true;
  if (StatementArgs.empty() || StatementArgs == ")") {
    StatementArgs.clear();
    SetFloatResult(NextRandomDraw() * (1.0 / 4294967296.0));
    return;
  }
  EvalParam(call.Params, ')', EvalMode::Any);
  int64_t n = EvalResult.IntValue;
  if (n < 0) n += 1;
  const int64_t product = static_cast<int64_t>(NextRandomDraw()) * n;
  SetLongResult(static_cast<int32_t>(product >> 32));
}

// RANDOMIZE: seeds RND from the millisecond tick count.
void StmtRandomize(TInterpretState&) {
  StatementHandled = true;
  Settings.RandSeed = static_cast<int32_t>(GetTickCount());
}
