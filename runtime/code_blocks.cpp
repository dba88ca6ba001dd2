// The block statements of compiled code: IF, SELECT, CASE and the loops. The
// compiler resolved every partner line into a line target, so a statement
// that leaves its block stores the target (or the loop's recorded head line)
// in CurrentLine and never searches the program.
#include <algorithm>
#include <string_view>

#include "core/activation.h"
#include "core/call_frames.h"
#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/entry_points.h"
#include "core/codes/code_names.h"
#include "core/message_table.h"
#include "core/operators.h"
#include "core/settings.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "exec/control_state.h"
#include "exec/loop_stack.h"
#include "exec/select_value.h"
#include "runtime/code_operators.h"
#include "runtime/code_statements.h"

namespace {

inline void GrowIfArrays() {
  if (IfBranchTaken.size() <= size_t(IfDepth)) [[unlikely]]
    IfBranchTaken.resize(size_t(IfDepth) + 1);
}

void GrowSelectArrays() {
  const size_t n = size_t(SelectDepth) + 1;
  if (CaseMatched.size() >= n) return;
  CaseMatched.resize(n);
  SelectType.resize(n);
  SelectInt.resize(n);
  SelectText.resize(n);
  SelectFloat.resize(n);
}

void OpenIf(TInterpretState& state, bool wanted) {
  StatementHandled = true;
  ++IfDepth;
  GrowIfArrays();
  IfBranchTaken[size_t(IfDepth)] = 0;
  const int32_t target = TakeLineTarget(true);
  const bool taken = EvalStatementCondition(state.Params) == wanted;
  GrowIfArrays();
  if (taken) IfBranchTaken[size_t(IfDepth)] = 1;
  else CurrentLine = target;
}

void SkipNextLineUnless(TInterpretState& state, bool wanted) {
  StatementHandled = true;
  if (EvalStatementCondition(state.Params) != wanted) ++CurrentLine;
}

bool SelectOpen() {
  if (SelectDepth > 0) return true;
  RaiseError(Err::SelectMissing, "");
  return false;
}

// The source form of the coded operator at pos when it is made of relation
// characters (the compiler codes such pairs, so a CASEOF item may begin with
// one); empty when none begins there.
std::string_view CodedRelationAt(const std::string& args, size_t pos) {
  if (args.size() < pos + 4 || args[pos] != CodedOperatorMark || args[pos + 3] != '|') return {};
  const TOperator* op = OperatorOfLetter(args[pos + 1]);
  if (!op || op->CodingStep == 0) return {};
  const std::string_view written(op->Text, op->Length);
  for (const char c : written)
    if (!IsRelationChar(c)) return {};
  return written;
}

// Takes the relation written before a CASEOF item off StatementArgs, read as
// the interpreter reads it: up to two relation characters, whether plain or
// in a coded pair. A character of a coded pair beyond the two stays in front
// of the item.
CaseRelation TakeRelation() {
  std::string& args = StatementArgs;
  std::string written;
  size_t used = 0;
  while (written.size() < 2 && used < args.size()) {
    if (IsRelationChar(args[used])) {
      written += args[used++];
    } else if (const std::string_view pair = CodedRelationAt(args, used); !pair.empty()) {
      written += pair;
      used += 4;
    } else {
      break;
    }
  }
  if (written.empty()) return CaseRelation::Equal;
  const size_t n = std::min<size_t>(written.size(), 2);
  args = Trim(written.substr(n) + args.substr(used));
  return CaseRelationFromText(std::string_view(written).substr(0, n));
}

void OpenConditionLoop(TInterpretState& state, bool wanted, bool needsCondition) {
  StatementHandled = true;
  const int32_t target = TakeLineTarget(true);
  // A prepared condition is never empty.
  if (needsCondition && !StatementPrepared && StatementArgs.empty()) {
    // A loop without a condition does not run.
    RaiseError(Err::TooFewParams, "");
    CurrentLine = target;
    return;
  }
  const bool pass = EvalStatementCondition(state.Params) == wanted;
  OpenPlainLoop();
  if (pass) return;
  CurrentLine = target;
  --LoopDepth;
}

// WEND, ENDWHILE, ENDFOR and CONTINUE: back to the line before the innermost
// loop's head, which runs again. The mark tells a counting head that its
// loop goes on.
void JumpBackToHead() {
  SizeLoopArrays();
  const size_t d = size_t(LoopDepth);
  LoopStack[d].ResumeLine = LoopStartLines[d];
  CurrentLine = LoopStartLines[d] - 1;
  --LoopDepth;
}

// A loop end reaches only the loops opened in the running procedure.
bool NoLoopHere() {
  return LoopDepth <= 0 || (CallDepth > 0 && size_t(CallDepth) < CallStack.size() &&
                            LoopDepth == CallStack[size_t(CallDepth)].LoopDepth);
}

void LoopEnd(int missingError) {
  StatementHandled = true;
  if (NoLoopHere()) {
    RaiseError(missingError, "");
    return;
  }
  JumpBackToHead();
}

}  // namespace

void CodeIf(TInterpretState& state) { OpenIf(state, true); }

void CodeIfNot(TInterpretState& state) { OpenIf(state, false); }

void CodeElseIf(TInterpretState& state) {
  StatementHandled = true;
  GrowIfArrays();
  const int32_t target = TakeLineTarget(true);
  if (!IfBranchTaken[size_t(IfDepth)] && EvalStatementCondition(state.Params)) {
    GrowIfArrays();
    IfBranchTaken[size_t(IfDepth)] = 1;
    return;
  }
  CurrentLine = target;
}

void CodeElse(TInterpretState&) {
  StatementHandled = true;
  GrowIfArrays();
  const int32_t target = TakeLineTarget(false);
  if (IfBranchTaken[size_t(IfDepth)]) CurrentLine = target;
  else IfBranchTaken[size_t(IfDepth)] = 1;
}

void CodeEndIf(TInterpretState&) {
  StatementHandled = true;
  if (IfDepth > 0) --IfDepth;
  else RaiseError(Err::IfMissing, "");
}

void CodeSelect(TInterpretState& state) {
  StatementHandled = true;
  ++SelectDepth;
  GrowSelectArrays();
  const std::string argument = StatementArgs;  // for error 216
  EvalParam(state.Params, TermRest, EvalMode::Any);
  GrowSelectArrays();
  RecordSelectValue(argument);
}

void CodeCaseOf(TInterpretState& state) {
  StatementHandled = true;
  if (!SelectOpen()) return;
  GrowSelectArrays();
  if (CaseMatched[size_t(SelectDepth)]) {
    CurrentLine = TakeLineTarget(false);
    return;
  }
  const int32_t target = TakeLineTarget(true);
  bool matched = false;
  LastItemFlag = 0;
  while (!LastItemFlag && !StatementArgs.empty()) {
    const CaseRelation r = TakeRelation();
    EvalParam(state.Params, TermListItem, EvalMode::Any);
    GrowSelectArrays();
    if (CaseItemMatches(r)) matched = true;
  }
  if (matched) CaseMatched[size_t(SelectDepth)] = 1;
  else CurrentLine = target;
}

void CodeOtherwise(TInterpretState&) {
  StatementHandled = true;
  if (!SelectOpen()) return;
  GrowSelectArrays();
  if (CaseMatched[size_t(SelectDepth)]) CurrentLine = TakeLineTarget(false);
  else CaseMatched[size_t(SelectDepth)] = 1;
}

void CodeEndSelect(TInterpretState&) {
  StatementHandled = true;
  if (SelectDepth > 0) --SelectDepth;
  else RaiseError(Err::SelectMissing, "");
}

void CodeCase(TInterpretState& state) { SkipNextLineUnless(state, true); }

void CodeCaseNot(TInterpretState& state) { SkipNextLineUnless(state, false); }

void CodeWhile(TInterpretState& state) { OpenConditionLoop(state, true, true); }

void CodeWhileNot(TInterpretState& state) { OpenConditionLoop(state, false, false); }

void CodeWend(TInterpretState&) { LoopEnd(Err::WhileMissing); }

void CodeEndFor(TInterpretState&) { LoopEnd(Err::ForMissing); }

void CodeContinue(TInterpretState&) {
  StatementHandled = true;
  if (LoopDepth <= 0) {
    RaiseError(Err::LoopMissing, "");
    return;
  }
  JumpBackToHead();
}

void CodeBreak(TInterpretState&) {
  StatementHandled = true;
  if (LoopDepth <= 0) {
    RaiseError(Err::WhileMissing, "");
    return;
  }
  CurrentLine = TakeLineTarget(false);
  SizeLoopArrays();
  LoopStack[size_t(LoopDepth)].Active = false;
  --LoopDepth;
}

// WHILELOOP and FOR: the interpreter's head; a loop that is over ends at
// its closing line.
void CodeWhileLoop(TInterpretState& state) {
  StatementHandled = true;
  const int32_t target = TakeLineTarget(true);
  if (!WhileLoopPassEnds(state.Params)) return;
  CurrentLine = target;
  --LoopDepth;
}

void CodeFor(TInterpretState& state) {
  StatementHandled = true;
  const int32_t target = TakeLineTarget(true);
  if (!ForPassEnds(state.Params)) return;
  CurrentLine = target;
  --LoopDepth;
}

void CodeForEach(TInterpretState& state) {
  StatementHandled = true;
  const int32_t target = TakeLineTarget(true);
  if (!ForEachPassEnds(state.Params)) return;
  CurrentLine = target;
  --LoopDepth;
}
