// In-place appends to string variables: the lends of the assignments that
// are evaluating, the lending read of the first operand, making a value
// whole, and the final append.
#include "core/string_append.h"

#include "core/evaluator.h"
#include "core/operators.h"
#include "core/values.h"

TStringLend* ActiveStringLend = nullptr;

TStringAppendScope::TStringAppendScope(std::string& target) {
  lend_.Target = &target;
  lend_.Armed = true;
  lend_.Nesting = EvalNesting + 1;
  lend_.Top = OperatorTop;
  lend_.Outer = ActiveStringLend;
  ActiveStringLend = &lend_;
}

TStringAppendScope::~TStringAppendScope() {
  // Left early (an exception): nothing may go on referring to this lend.
  if (lend_.Lent) {
    if (EvalResult.Lend == &lend_) MakeWhole(EvalResult);
    for (int32_t i = 1; i <= OperatorTop; ++i) {
      TOperatorEntry& e = OperatorStack[i];
      if (e.Lend == &lend_) MakeWholeText(e.Text, e.WideStale, e.Lend);
    }
  }
  ActiveStringLend = lend_.Outer;
}

bool TStringAppendScope::StoreAppended(std::string& target) {
  lend_.Armed = false;
  if (EvalResult.Lend != &lend_) return false;
  if (&target != lend_.Target) {  // the variable went away meanwhile
    MakeWhole(EvalResult);
    lend_.Lent = false;
    return false;
  }
  EvalResult.Lend = nullptr;
  lend_.Lent = false;
  KeepLentParts(target);  // outer lends of the same variable
  if (lend_.Snapshotted) {
    lend_.Snapshot.resize(lend_.Length);
    lend_.Snapshot.append(EvalResult.Text);
    target.swap(lend_.Snapshot);
  } else {
    target.resize(lend_.Length);
    target.append(EvalResult.Text);
  }
  return true;
}

bool LendVariableText(std::string& text) {
  TStringLend* lend = ActiveStringLend;
  if (!lend || !lend->Armed || (lend->Target != &text && !lend->AnyTarget) ||
      text.size() < MinLentLength || EvalNesting != lend->Nesting || OperatorTop != lend->Top)
    return false;
  lend->Armed = false;
  lend->Target = &text;
  lend->Lent = true;
  lend->Length = text.size();
  EvalResult.Text.clear();
  EvalResult.Lend = lend;
  return true;
}

void MakeWholeText(std::string& text, bool& wideStale, const TStringLend*& lend) {
  if (!lend) return;
  text.insert(0, lend->Source(), 0, lend->Length);
  wideStale = true;
  lend = nullptr;
}

void MakeWhole(TRPar& value) { MakeWholeText(value.Text, value.WideStale, value.Lend); }

void KeepLentParts(const std::string& text) {
  for (TStringLend* lend = ActiveStringLend; lend; lend = lend->Outer) {
    if (lend->Lent && !lend->Snapshotted && lend->Target == &text) {
      lend->Snapshot.assign(text, 0, lend->Length);
      lend->Snapshotted = true;
    }
  }
}
