// The marks a prepared form's run keys on (TExpressionMarks and
// TOperandMarks, core/expr/form.h), set once where the form's reading is
// final, on the form and every form inside it: whether the engine's
// shortcuts are taken at all (the test switch is asked here, see
// core/shortcut_switch.h), which operands are read shared, the shapes of
// plain texts and of pairs of whole numbers, lone subscripts and elements
// read in place, whether a value may hold a shared text, how many of a
// call's arguments no program code follows, and what a member site's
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

// Whether evaluating e surely runs no program code (no call, no system
// variable or member that may, no error that may stop to ask): it reads
// numbers, literals, variables and parameter slots alone.
bool RunsNoCode(const TPreparedExpression& e) {
  if (!e.Usable || e.MayRaise || e.ReadsElements) return false;
  for (const TPreparedOperand& op : e.Operands) {
    switch (op.Kind) {
      case PreparedOperandKind::Number:
      case PreparedOperandKind::Variable:
      case PreparedOperandKind::ParamSlot:
      case PreparedOperandKind::Text:
      case PreparedOperandKind::TextVariable: break;
      case PreparedOperandKind::SystemNumber:
        if (op.RunsCode) return false;
        break;
      default: return false;
    }
  }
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

bool IsComparisonAt(const TPreparedExpression& e, size_t i) {
  return i < e.Operators.size() && IsComparison(e.Operators[i].Operation->Id);
}

// Whether operand i is a string variable, element or hash value that is
// read shared: one next to a comparison, or the first of a join ("+" or
// "$") that the left side of a comparison consists of, whose pieces the
// comparison reads where they stand. Joins and comparisons bind in that
// order, so such a join is the comparison's whole left side.
bool ReadsShared(const TPreparedExpression& e, size_t i) {
  const PreparedOperandKind kind = e.Operands[i].Kind;
  if (kind != PreparedOperandKind::TextVariable && kind != PreparedOperandKind::TextElement &&
      kind != PreparedOperandKind::KeyedElement)
    return false;
  if ((i > 0 && IsComparisonAt(e, i - 1)) || IsComparisonAt(e, i)) return true;
  if (i > 0) return false;
  size_t k = 0;
  while (k < e.Operators.size() && (e.Operators[k].Operation->Id == OpId::Add ||
                                    e.Operators[k].Operation->Id == OpId::Join))
    ++k;
  return k > 0 && IsComparisonAt(e, k);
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

// The operand's marks, and those of the forms inside it. readShared: what
// its expression reads shared (see ReadsShared).
void MarkOperand(TPreparedOperand& op, bool shortcuts, bool readShared) {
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
  op.Marks.ReadShared = readShared;
  op.Marks.ElementInPlace = op.Kind == PreparedOperandKind::Element;
  if (op.ArgumentsPrepared) op.Marks.QuietArguments = QuietArguments(op.Arguments);
}

void MarkForm(TPreparedExpression& e, bool shortcuts) {
  for (size_t i = 0; i < e.Operands.size(); ++i)
    MarkOperand(e.Operands[i], shortcuts, shortcuts && ReadsShared(e, i));
  e.Marks = shortcuts && e.Usable ? ExpressionMarks(e) : TExpressionMarks{};
}

}  // namespace

namespace PreparedEngine {

void MarkShortcuts(TPreparedExpression& e) { MarkForm(e, ShortcutsEnabled()); }

}  // namespace PreparedEngine
