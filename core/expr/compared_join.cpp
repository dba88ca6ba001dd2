// A join that a comparison has as its left operand, kept as its pieces
// while they are read and compared where they stand (see
// core/expr/compared_join.h).
#include "core/expr/compared_join.h"

#include <string_view>
#include <utility>

#include "core/operators.h"
#include "core/value_text.h"
#include "core/variable_text.h"

namespace {

// Whether a value joins as it stands: a text whose wide form is its text
// widened, whose texts are written.
bool IsPlainText(uint8_t type, bool wideStale) { return type == VT_STRING && wideStale; }

}  // namespace

bool TComparedJoin::Take(const TPreparedOperand& op, PendingTexts texts,
                         const TPreparedOperator& o) {
  TRPar& r = EvalResult;
  if (OperatorTop <= OperatorBase) return false;
  TOperatorEntry& l = OperatorStack[OperatorTop];
  const OpId id = l.Operator->Id;
  if ((id != OpId::Add && id != OpId::Join) || texts != PendingTexts::None ||
      !IsPlainText(l.ValueType, l.WideStale) || !IsPlainText(r.ValueType, r.WideStale) ||
      pieces_.size() == MaxPieces) {
    MakeWhole();
    return false;
  }
  // The piece waits while the operands after it run.
  HoldAside(r, op.Marks.PinnedInPlace);
  if (r.Head || r.Text.size() >= MinSharedTextLength) {
    TPiece& piece = pieces_.emplace_back();
    piece.Head = std::move(r.Head);
    piece.Tail.swap(r.Text);
  } else {
    (pieces_.empty() ? l.Text : pieces_.back().Tail).append(r.Text);
  }
  // The join's number forms, as the operator step derives them from the
  // float form of its last piece.
  l.FloatValue = r.FloatValue;
  l.Int64Value = DoubleToInt64(r.FloatValue);
  l.Operator = o.Operation;
  l.Precedence = o.Precedence;
  entry_ = OperatorTop;
  return true;
}

void TComparedJoin::MakeWhole() {
  if (pieces_.empty()) return;
  TOperatorEntry& l = OperatorStack[entry_];
  size_t length = l.Head.size() + l.Text.size();
  for (const TPiece& piece : pieces_) length += piece.Head.size() + piece.Tail.size();
  MakeWholeText(l.Text, l.WideStale, l.Head);
  l.Text.reserve(length);
  for (const TPiece& piece : pieces_) {
    if (piece.Head) l.Text.append(piece.Head.Text());
    l.Text.append(piece.Tail);
  }
  pieces_.clear();
}

bool TComparedJoin::ReduceKept() {
  if (entry_ != OperatorTop) return false;
  const TOperatorEntry& l = OperatorStack[OperatorTop];
  if (!IsComparison(l.Operator->Id) || EvalResult.ValueType == VT_WIDESTRING) {
    MakeWhole();
    return false;
  }
  std::string_view left[2 + 2 * MaxPieces];
  PiecesOf(l.Head, l.Text, left);
  size_t count = 2;
  for (const TPiece& piece : pieces_) {
    PiecesOf(piece.Head, piece.Tail, left + count);
    count += 2;
  }
  ApplyComparisonOfPieces(left, count);
  pieces_.clear();
  return true;
}
