// In-place appends to string variables and shared copies: the lends of the
// assignments that are evaluating, the lending read of the first operand,
// making a value whole, and the final store.
#include "core/string_append.h"

#include "core/evaluator.h"
#include "core/operators.h"
#include "core/shortcut_switch.h"
#include "core/values.h"

TStringLend* ActiveStringLend = nullptr;

TStringAppendScope::TStringAppendScope(TVarText& target) : own_(&target) {
  lend_.Target = &target;
  lend_.AnyTarget = true;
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

bool TStringAppendScope::StoreAppended(TVarText& target) {
  lend_.Armed = false;
  if (EvalResult.Lend != &lend_) return false;
  if (&target != own_) {  // the variable went away meanwhile
    MakeWhole(EvalResult);
    lend_.Lent = false;
    return false;
  }
  EvalResult.Lend = nullptr;
  lend_.Lent = false;
  KeepLentParts(target);  // outer lends of the same variable
  const std::string& tail = EvalResult.Text;
  if (lend_.Target != &target) {
    // Another variable's text, then the tail: shared when nothing follows
    // and the text is still as it was lent, else written out once.
    TVarText& lent = *lend_.Target;
    if (tail.empty() && lend_.Unchanged()) {
      target.ShareFrom(lent);
    } else {
      const std::string& source = lend_.Source();
      std::string& out = target.Fresh(lend_.Length + tail.size());
      out.append(source, 0, lend_.Length);
      out.append(tail);
    }
  } else if (lend_.Snapshotted) {
    // Stored as any result is: a text whose address was taken meanwhile
    // keeps its place when the value fits it.
    lend_.Snapshot.resize(lend_.Length);
    lend_.Snapshot.append(tail);
    target.TakeResult(lend_.Snapshot);
  } else {
    std::string& out = target.Edit(lend_.Length + tail.size());
    out.resize(lend_.Length);
    out.append(tail);
  }
  return true;
}

bool LendVariableText(TVarText& text) {
  TStringLend* lend = ActiveStringLend;
  // A text whose address the program holds is copied: a call made later in
  // the expression may write its characters through that address.
  if (!lend || !lend->Armed || !ShortcutsEnabled() ||
      (lend->Target != &text && !lend->AnyTarget) || text.size() < MinLentLength ||
      text.IsPinned() || EvalNesting != lend->Nesting || OperatorTop != lend->Top)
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

void KeepLentParts(const TVarText& text) {
  for (TStringLend* lend = ActiveStringLend; lend; lend = lend->Outer) {
    if (lend->Lent && !lend->Snapshotted && lend->Target == &text) {
      lend->Snapshot.assign(text.Get(), 0, lend->Length);
      lend->Snapshotted = true;
    }
  }
}

void KeepLentPartsIn(const void* begin, const void* end) {
  const uintptr_t from = reinterpret_cast<uintptr_t>(begin), to = reinterpret_cast<uintptr_t>(end);
  for (TStringLend* lend = ActiveStringLend; lend; lend = lend->Outer) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(lend->Target);
    if (lend->Lent && !lend->Snapshotted && at >= from && at < to) {
      lend->Snapshot.assign(lend->Target->Get(), 0, lend->Length);
      lend->Snapshotted = true;
    }
  }
}
