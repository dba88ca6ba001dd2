// The marks a prepared form's run keys on (TExpressionMarks and
// TOperandMarks, core/expr/form.h), set once where the form's reading is
// final, on the form and every form inside it: whether the engine's
// shortcuts are taken at all (the test switch is asked here, see
// core/shortcut_switch.h), which operands a comparison reads where they
// stand (also joined as pieces, or where their address was taken), the
// shapes of plain texts and of pairs of whole numbers, lone subscripts and
// elements read in place, whether a value may hold a shared text, how many
// of a call's arguments no program code follows, and what a member site's
// subscripts allow. Switched off, every mark is left at its default, the
// general path, and the member sites and prepared arguments are dropped.
// The run reads the marks and decides nothing of this again.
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

// How many of a call's arguments, counted from the last, are followed by
// none that runs program code: the last one, and one more for each
// argument before it that runs none.
uint8_t QuietArguments(const std::vector<TPreparedExpression>& arguments) {
  const size_t n = arguments.size();
  if (n == 0) return 0;
  size_t quiet = 1;
  while (quiet < n && RunsNoCode(arguments[n - quiet])) ++quiet;
  return static_cast<uint8_t>(quiet);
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
  op.Marks.ReadShared = true;
  if (QuietAfter(e, i, last)) op.Marks.PinnedInPlace = true;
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
        if (i > first) e.Operands[i].Marks.JoinedInPlace = true;
        MarkCompared(e, i, last);
      }
    }
    MarkCompared(e, c + 1, last);
  }
}

// Whether the value of e may hold a shared text: a form of whole values
// (one of numbers alone reads no variable's text) whose first operand is no
// prepared call of a user procedure, which hands its value back whole.
bool MayHoldSharedText(const TPreparedExpression& e) {
  if (!e.General) return false;
  if (e.Operands.empty()) return true;
  const TPreparedOperand& first = e.Operands[0];
  return !(first.Kind == PreparedOperandKind::Call && first.ArgumentsPrepared &&
           !first.CallsBuiltin && !first.CallsMethod);
}

// The marks of a form read whole with the shortcuts taken.
TExpressionMarks ExpressionMarks(const TPreparedExpression& e) {
  TExpressionMarks marks;
  marks.TakesShortcuts = true;
  marks.TextShape = PreparedEngine::PlainTextShapeOf(e);
  marks.MayBeWholePair = PreparedEngine::MayBeWholePair(e);
  marks.MayBeSharedText = MayHoldSharedText(e);
  marks.LoneVariable = e.Operands.size() == 1 &&
                       e.Operands[0].Kind == PreparedOperandKind::Variable &&
                       !e.Operands[0].Negate;
  return marks;
}

void MarkForm(TPreparedExpression& e, bool shortcuts);

// The operand's marks, and those of the forms inside it; what a comparison
// of its expression reads where it stands is marked after (see
// MarkComparedOperands).
void MarkOperand(TPreparedOperand& op, bool shortcuts) {
  if (!shortcuts) {
    // Members are found by the executors' own steps, and a call is
    // handed its argument text.
    op.PlainMember.reset();
    op.ElementMember.reset();
    op.ArgumentsPrepared = false;
    op.Arguments.clear();
    op.ArgumentStarts.clear();
    op.ArgumentList.clear();
  }
  for (TPreparedExpression& part : op.Parts) MarkForm(part, shortcuts);
  for (TPreparedExpression& argument : op.Arguments) MarkForm(argument, shortcuts);
  if (op.ElementMember) KnowSiteSubscripts(*op.ElementMember, op.Parts);
  op.Marks = TOperandMarks{};
  if (!shortcuts) return;
  op.Marks.ElementInPlace = op.Kind == PreparedOperandKind::Element;
  if (op.ArgumentsPrepared) op.Marks.QuietArguments = QuietArguments(op.Arguments);
}

void MarkForm(TPreparedExpression& e, bool shortcuts) {
  for (size_t i = 0; i < e.Operands.size(); ++i)
    MarkOperand(e.Operands[i], shortcuts);
  if (shortcuts) MarkComparedOperands(e);
  e.Marks = shortcuts && e.Usable ? ExpressionMarks(e) : TExpressionMarks{};
}

}  // namespace

namespace PreparedEngine {

void MarkShortcuts(TPreparedExpression& e) { MarkForm(e, ShortcutsEnabled()); }

}  // namespace PreparedEngine
