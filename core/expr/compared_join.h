// A join ("+" or "$") that a comparison has as its left operand, kept as
// its pieces while they are read: the first piece waits on the operator
// stack as any left operand does, and each later piece that is a text joins
// it here as it stands (a long one as its shared head, or its text taken
// over), so that the comparison reads the pieces where they stand and no
// long text is copied. Where the join meets anything else (a piece that is
// no text, a wide text, an operator other than a comparison) it is made
// whole first and goes on as the operator step would have made it. Which
// operands are such pieces the form's marks say (JoinedInPlace); the
// pieces belong to one run of a form and go with it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/expr/form.h"
#include "core/text_share.h"
#include "core/values.h"

class TComparedJoin {
 public:
  // Joins EvalResult, the value of op read after the join's operator, to
  // the join waiting on top of the operator stack, which then waits with o
  // (the next joining operator or the comparison). False when either is no
  // plain text (or texts is not None): the join is then made whole, and
  // EvalResult is as it was read.
  bool Take(const TPreparedOperand& op, PendingTexts texts, const TPreparedOperator& o);
  // Reduces the top entry with EvalResult, whose texts are written, when
  // the entry is a join kept here: by its comparison, where the pieces
  // stand; for any other operator (or a wide right operand) the join is
  // made whole and false is returned, as when the entry holds no pieces.
  bool Reduce() { return !pieces_.empty() && ReduceKept(); }

 private:
  struct TPiece {
    TTextShare Head;
    std::string Tail;
  };
  // The most pieces kept after the first; a longer join is made whole.
  static constexpr size_t MaxPieces = 14;
  void MakeWhole();
  bool ReduceKept();
  std::vector<TPiece> pieces_;
  int32_t entry_ = 0;  // the operator-stack entry whose text the pieces follow
};
