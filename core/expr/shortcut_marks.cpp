// The marks a prepared form's run keys on, set once where the form is read:
// whether the engine's shortcuts are taken at all (the test switch is asked
// here, see core/shortcut_switch.h), which operands are read shared, the
// shapes of plain texts and of pairs of whole numbers, and from which
// argument on a call runs no program code. The run reads the marks and
// decides nothing of this again.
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

// The first of a call's arguments from which none runs program code.
uint8_t QuietArgumentsFrom(const std::vector<TPreparedExpression>& arguments) {
  size_t from = arguments.size();
  while (from > 0 && RunsNoCode(arguments[from - 1])) --from;
  return static_cast<uint8_t>(from);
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

}  // namespace

namespace PreparedEngine {

void MarkShortcuts(TPreparedExpression& e) {
  const bool shortcuts = ShortcutsEnabled();
  e.TakesShortcuts = shortcuts;
  e.MayBeWholePair = shortcuts && MayBeWholePair(e);
  e.TextShape = shortcuts ? PlainTextShapeOf(e) : TextShapeNone;
  for (size_t i = 0; i < e.Operands.size(); ++i) {
    TPreparedOperand& op = e.Operands[i];
    op.ReadShared = shortcuts && ReadsShared(e, i);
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
