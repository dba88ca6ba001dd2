// The marks a prepared form's run keys on, set once where the form is read:
// whether the engine's shortcuts are taken at all (the test switch is asked
// here, see core/shortcut_switch.h), which operands a comparison reads
// where they stand (also joined as pieces, or where their address was
// taken), the shapes of plain texts and of pairs of whole numbers, and
// from which argument on a call runs no program code. The run reads the
// marks and decides nothing of this again.
#include <cstddef>
#include <cstdint>

#include "core/expr/engine.h"
#include "core/expr/form.h"
#include "core/expr/whole_pair.h"
#include "core/operators.h"
#include "core/shortcut_switch.h"

namespace {

// Whether reading the operand surely runs no program code: a number, a
// literal, a variable or a parameter slot, or a system variable whose
// reading runs none.
bool ReadsQuietly(const TPreparedOperand& op) {
  switch (op.Kind) {
    case PreparedOperandKind::Number:
    case PreparedOperandKind::Variable:
    case PreparedOperandKind::ParamSlot:
    case PreparedOperandKind::Text:
    case PreparedOperandKind::TextVariable: return true;
    case PreparedOperandKind::SystemNumber: return !op.RunsCode;
    default: return false;
  }
}

// Whether evaluating e surely runs no program code (no call, no system
// variable or member that may, no error that may stop to ask): it reads
// numbers, literals, variables and parameter slots alone.
bool RunsNoCode(const TPreparedExpression& e) {
  if (!e.Usable || e.MayRaise || e.ReadsElements) return false;
  for (const TPreparedOperand& op : e.Operands)
    if (!ReadsQuietly(op)) return false;
  return true;
}

// The first of a call's arguments from which none runs program code.
uint8_t QuietArgumentsFrom(const std::vector<TPreparedExpression>& arguments) {
  size_t from = arguments.size();
  while (from > 0 && RunsNoCode(arguments[from - 1])) --from;
  return static_cast<uint8_t>(from);
}

bool IsJoining(const TPreparedOperator& o) {
  return o.Operation->Id == OpId::Add || o.Operation->Id == OpId::Join;
}

// Whether the operand is a string variable, element or hash value, whose
// text a comparison may read shared.
bool MayBeShared(const TPreparedOperand& op) {
  return op.Kind == PreparedOperandKind::TextVariable ||
         op.Kind == PreparedOperandKind::TextElement ||
         op.Kind == PreparedOperandKind::KeyedElement;
}

// The last operand of the right operand of the comparison that operator c
// is: the operators after it that bind tighter belong to it.
size_t RightOperandEnd(const TPreparedExpression& e, size_t c) {
  size_t last = c + 1;
  while (last < e.Operators.size() && e.Operators[last].Precedence > e.Operators[c].Precedence)
    ++last;
  return last;
}

// Whether nothing after operand i up to operand last runs program code:
// each operand is read quietly, and each operator from the one after i on
// joins or compares (which raise no error).
bool QuietAfter(const TPreparedExpression& e, size_t i, size_t last) {
  for (size_t k = i; k < last; ++k) {
    const TPreparedOperator& o = e.Operators[k];
    if (!ReadsQuietly(e.Operands[k + 1]) || (!IsJoining(o) && !IsComparison(o.Operation->Id)))
      return false;
  }
  return true;
}

// Marks operand i read shared by the comparison that ends at operand last
// (the end of its right operand), and read in place where its address was
// taken when nothing after it up to there runs code.
void MarkCompared(TPreparedExpression& e, size_t i, size_t last) {
  TPreparedOperand& op = e.Operands[i];
  if (!MayBeShared(op)) return;
  op.ReadShared = true;
  if (QuietAfter(e, i, last)) op.PinnedInPlace = true;
}

// The operands each comparison of e reads where they stand, by the tree
// the precedences make: its right operand's first operand, and its left
// operand when that is one operand or a join of pieces ("+" or "$", which
// bind tighter than every comparison), whose pieces after the first join
// the waiting join where they stand (JoinedInPlace).
void MarkComparedOperands(TPreparedExpression& e) {
  for (size_t c = 0; c < e.Operators.size(); ++c) {
    if (!IsComparison(e.Operators[c].Operation->Id)) continue;
    const size_t last = RightOperandEnd(e, c);
    size_t first = c;
    while (first > 0 && IsJoining(e.Operators[first - 1])) --first;
    // An operator before the join that binds as tight as the comparison
    // takes the join (or more) as its operand.
    if (first == 0 || e.Operators[first - 1].Precedence < e.Operators[c].Precedence) {
      for (size_t i = first; i <= c; ++i) {
        if (i > first) e.Operands[i].JoinedInPlace = true;
        MarkCompared(e, i, last);
      }
    }
    MarkCompared(e, c + 1, last);
  }
}

}  // namespace

namespace PreparedEngine {

void MarkShortcuts(TPreparedExpression& e) {
  const bool shortcuts = ShortcutsEnabled();
  e.TakesShortcuts = shortcuts;
  e.MayBeWholePair = shortcuts && MayBeWholePair(e);
  e.TextShape = shortcuts ? PlainTextShapeOf(e) : TextShapeNone;
  for (TPreparedOperand& op : e.Operands) {
    op.ReadShared = false;
    op.JoinedInPlace = false;
    op.PinnedInPlace = false;
  }
  if (shortcuts) MarkComparedOperands(e);
  for (TPreparedOperand& op : e.Operands) {
    if (!shortcuts) {
      // Members are found by the executors' own steps, and a call is
      // handed its argument text.
      op.PlainMember.reset();
      op.ElementMember.reset();
      if (op.ArgumentsPrepared) {
        op.ArgumentsPrepared = false;
        op.Arguments.clear();
        op.ArgumentStarts.clear();
        op.ArgumentList.clear();
      }
    }
    op.QuietArgumentsFrom = op.ArgumentsPrepared ? QuietArgumentsFrom(op.Arguments) : 0;
  }
}

}  // namespace PreparedEngine
