// The loop stack's levels, end scans and counting arguments.
#include "exec/loop_stack.h"

#include "core/error_context.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/statement_state.h"

namespace {

// Commas outside strings and brackets, counted up to two.
int CountArgumentCommas(const std::string& text) {
  int depth = 0, commas = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n && commas < 2; ++i) {
    const char c = text[i];
    if (c == '"') {
      ++i;
      while (i < n && text[i] != '"') ++i;
      continue;
    }
    if (c == '(' || c == '[') ++depth;
    else if (c == ')' || c == ']') --depth;
    else if (c == ',' && depth == 0) ++commas;
  }
  return commas;
}

}  // namespace

void SizeLoopArrays() {
  const size_t n = size_t(LoopDepth) + 1;
  if (LoopStack.size() == n && LoopStartLines.size() == n) return;  // mostly
  LoopStack.resize(n);
  LoopStartLines.resize(n);
}

void RaiseLoopDepth() {
  ++LoopDepth;
  SizeLoopArrays();
}

void OpenPlainLoop() {
  RaiseLoopDepth();
  const size_t d = size_t(LoopDepth);
  LoopStartLines[d] = CurrentLine;
  LoopStack[d].Counter = LoopStack[d - 1].Counter;
  LoopStack[d].ResumeLine = 0;
}

bool EnterCountingHead() {
  RaiseLoopDepth();
  loopinfo& e = LoopStack[size_t(LoopDepth)];
  const bool resume = e.Active && e.ResumeLine == CurrentLine;
  e.ResumeLine = 0;
  return resume;
}

bool ScanToWhileEnd() { return ForwardScan(WHILE_SCAN, Err::EndwhileMissing, ScanStop::AfterPartner); }

bool ScanToForEnd() { return ForwardScan(FOR_SCAN, Err::EndforMissing, ScanStop::AfterPartner); }

void ReadCountingArgs(const TParStack& params, int32_t& from, int32_t& to, int32_t& step) {
  from = 1;
  step = 1;
  const int commas = CountArgumentCommas(StatementArgs);
  if (commas == 0) {
    EvalParam(params, TermRest, EvalMode::Any);
    to = EvalResult.IntValue;
    return;
  }
  EvalParam(params, ',', EvalMode::Any);
  from = EvalResult.IntValue;
  if (commas == 1) {
    EvalParam(params, TermRest, EvalMode::Any);
    to = EvalResult.IntValue;
    return;
  }
  EvalParam(params, ',', EvalMode::Any);
  to = EvalResult.IntValue;
  EvalParam(params, TermRest, EvalMode::Any);
  step = EvalResult.IntValue;
}
