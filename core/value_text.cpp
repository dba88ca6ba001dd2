// A value's text read without a copy: the readers that take a shared text,
// the sharing read of a first operand, making a value whole, and the one
// store of a value's text into its holder.
#include "core/value_text.h"

#include <utility>

#include "core/evaluator.h"
#include "core/operators.h"
#include "core/values.h"

TSharedRead* ActiveSharedRead = nullptr;

TSharedReadScope::TSharedReadScope(bool open, bool pinnedToo, bool thisLevel) : open_(open) {
  if (!open_) return;
  read_.Armed = true;
  read_.PinnedToo = pinnedToo;
  read_.Nesting = thisLevel ? EvalNesting : EvalNesting + 1;
  read_.Top = OperatorTop;
  read_.Outer = ActiveSharedRead;
  ActiveSharedRead = &read_;
}

TSharedReadScope::~TSharedReadScope() {
  if (!open_) return;
  // Left early (an exception), or the value stays in use: a pinned text is
  // not read in place any more.
  if (read_.PinnedToo && !pinnedDone_ && EvalResult.Head.Pinned()) MakeWhole(EvalResult);
  ActiveSharedRead = read_.Outer;
}

bool ShareVariableText(TVarText& text) {
  TSharedRead* read = ActiveSharedRead;
  if (!read || !read->Armed || text.size() < MinSharedTextLength ||
      EvalNesting != read->Nesting || OperatorTop != read->Top)
    return false;
  TTextShare share = text.Share(read->PinnedToo);
  if (!share) return false;
  read->Armed = false;
  EvalResult.Text.clear();
  EvalResult.Head = std::move(share);
  return true;
}

void MakeWholeUnlessSharedRead() {
  const TSharedRead* read = ActiveSharedRead;
  if (!read || read->Nesting != EvalNesting + 1) MakeWhole(EvalResult);
}

void MakeWholeText(std::string& text, bool& wideStale, TTextShare& head) {
  if (!head) return;
  wideStale = true;
  if (text.empty()) {
    if (head.TakeTextIfAlone(text)) return;
    text.assign(head.Text());
  } else {
    text.insert(0, head.Text());
  }
  head.Reset();
}

void MakeWhole(TRPar& value) { MakeWholeText(value.Text, value.WideStale, value.Head); }

const std::string& LatestEvaluationText() {
  WritePendingResultTexts();
  MakeWhole(EvalResult);
  return EvalResult.Text;
}

void StoreValueText(TVarText& holder, TRPar& value) {
  if (&value == &EvalResult) WritePendingResultTexts();
  if (!value.Head) {
    holder.TakeResult(value.Text);
    if (!value.Text.empty() || holder.empty()) return;
  } else if (value.Text.empty()) {
    holder.ShareFrom(value.Head);  // U$ = T$, and S$ = S$ (nothing to do)
    return;
  } else if (!holder.Holds(value.Head)) {
    // Another text, then the tail: written out once; the value stays as
    // it is.
    const std::string& head = value.Head.Text();
    std::string& out = holder.Fresh(head.size() + value.Text.size());
    out.append(head);
    out.append(value.Text);
    return;
  } else {
    // S$ = S$ + ...: the value lets go first, so that S$ alone holds its
    // characters and the tail is appended where they stand.
    const size_t length = value.Head.size();
    value.Head.Reset();
    std::string& out = holder.Edit(length + value.Text.size());
    out.resize(length);
    out.append(value.Text);
  }
  // The value's text went into the holder: the value keeps a share of it.
  value.Text.clear();
  value.Head = holder.Share();
  if (!value.Head) value.Text = holder.Get();  // a pinned holder's: copied
}
