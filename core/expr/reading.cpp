// Reading an expression's text once into its prepared form (see
// core/expr/form.h), with the scanners of the executor's syntax: the
// operands and the operators between them, what the form needs and leaves,
// and the reading paths that end with the form's marks. Each operand
// (numbers, variables, elements, brackets, parameter slots, system
// variables, members, and at the top level texts, string variables and
// calls) is read by core/expr/reading_operands.cpp.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/evaluator.h"
#include "core/expr/engine.h"
#include "core/expr/entry_points.h"
#include "core/expr/form.h"
#include "core/expr/scratch.h"
#include "core/expr/syntax.h"
#include "core/number_operand.h"
#include "core/operators.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "core/variables.h"

using namespace PreparedEngine;

const bool KeepPreparedForms = [] {
  const char* value = std::getenv("TOLMIC_PREPARED");
  return !(value && std::strcmp(value, "0") == 0);
}();

// Whether op reads as a number operand, its forms into v. EvalResult, which
// the reading writes, is left as it was.
bool ReadNumberForms(const std::string& op, TRPar& v) {
  TRPar& r = EvalResult;
  const uint8_t type = r.ValueType;
  const int64_t int64Value = r.Int64Value;
  const double floatValue = r.FloatValue;
  r.ValueType = VT_NONE;
  r.Int64Value = 0;
  r.FloatValue = 0;
  const bool isNumber = ReadNumberOperand(op);
  v.ValueType = r.ValueType;
  v.Int64Value = r.Int64Value;
  v.FloatValue = r.FloatValue;
  r.ValueType = type;
  r.Int64Value = int64Value;
  r.FloatValue = floatValue;
  return isNumber;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsNameOfType(const std::string& name, char type) {
  const size_t n = name.size();
  if (n < 2 || name[n - 1] != type || !IsNameStart(name[0])) return false;
  for (size_t i = 1; i + 1 < n; ++i)
    if (!IsNameChar(name[i])) return false;
  return true;
}

namespace PreparedEngine {

// A name of ASCII letters, digits and "_" with an optional numeric type
// character: nothing in it can make the evaluator read it as anything but
// a simple variable or an array name (no member, call, literal or system
// variable).
bool IsNumberName(const std::string& name) {
  if (name.empty() || !IsNameStart(name[0])) return false;
  size_t n = name.size();
  if (IsNumberTypeChar(name[n - 1])) --n;
  for (size_t i = 1; i < n; ++i)
    if (!IsNameChar(name[i])) return false;
  return true;
}

// A simple string variable: the name ends in "$".
bool IsTextName(const std::string& name) { return IsNameOfType(name, TypeChar::String); }

}  // namespace PreparedEngine

namespace {

bool CanRaise(const TOperator* op) {
  switch (op->Id) {
    case OpId::Divide:
    case OpId::IntDivide:
    case OpId::Mod:
    case OpId::Power:
    case OpId::PercentRatio: return true;
    default: return false;
  }
}

// Whether operator i of e may raise an error. A division raises only when
// its divisor is zero: one whose divisor is a number written out that is
// not zero, nor zero once made whole (IntDivide and Mod divide whole
// numbers), and that no operator after it binds tighter, cannot.
bool OperatorMayRaise(const TPreparedExpression& e, size_t i) {
  const TOperator* op = e.Operators[i].Operation;
  if (!CanRaise(op)) return false;
  if (op->Id == OpId::Power || i + 1 >= e.Operands.size()) return true;
  const TPreparedOperand& divisor = e.Operands[i + 1];
  if (divisor.Kind != PreparedOperandKind::Number) return true;
  if (i + 1 < e.Operators.size() && e.Operators[i + 1].Precedence > e.Operators[i].Precedence)
    return true;
  const double magnitude = std::fabs(divisor.FloatValue);
  const bool divisionOfWholes = op->Id == OpId::IntDivide || op->Id == OpId::Mod;
  return divisionOfWholes ? !(magnitude >= 1 && magnitude < 9.2e18) : !(magnitude > 0);
}

// Whether the operand written is "()" (with blanks inside where blanks may
// stand): its reading drops the rest of the expression.
bool IsEmptyBracket(const std::string& written, bool blanks) {
  if (written.size() < 2 || written[0] != '(') return false;
  size_t i = 1;
  if (blanks)
    while (i < written.size() && static_cast<unsigned char>(written[i]) <= ' ') ++i;
  return i + 1 == written.size() && written[i] == ')';
}

// Makes op an operand read from its text each time (TextOperand): false for
// "()", whose reading drops the rest of the expression.
bool ReadAsText(TPreparedOperand& op, const TExpressionSyntax& syntax) {
  std::string written = std::move(op.Written);
  if (IsEmptyBracket(written, syntax.Blanks)) return false;
  TPreparedOperand text;
  text.Kind = PreparedOperandKind::TextOperand;
  text.Negate = op.Negate;
  text.StraysBefore = op.StraysBefore;
  text.TextCall = written[0] != '(' && syntax.CallAtFront(written, written.size());
  text.Written = std::move(written);
  op = std::move(text);
  return true;
}

bool IsWholeValueKind(PreparedOperandKind kind) {
  return kind == PreparedOperandKind::Text || IsWholeVariableKind(kind) ||
         kind == PreparedOperandKind::TextElement ||
         kind == PreparedOperandKind::Call || kind == PreparedOperandKind::SystemValue ||
         kind == PreparedOperandKind::MemberValue || kind == PreparedOperandKind::WholeBracket ||
         kind == PreparedOperandKind::KeyedElement || kind == PreparedOperandKind::WholeArray ||
         kind == PreparedOperandKind::TextOperand || kind == PreparedOperandKind::Nothing;
}

// What the expression needs and leaves, from its operands.
void Summarise(TPreparedExpression& e) {
  e.Depth = 0;
  // The operator-stack entries it holds at once: its own waiting operators
  // (each waits above those of lower precedence only) with what the operand
  // read meanwhile holds above them.
  e.StackNeed = 0;
  uint8_t waiting[MaxWaiting];
  int32_t waitingCount = 0;
  for (size_t i = 0; i < e.Operands.size(); ++i) {
    const TPreparedOperand& op = e.Operands[i];
    if (IsElementKind(op.Kind)) e.ReadsElements = true;
    if (IsWholeValueKind(op.Kind)) e.General = true;
    // A call, system variable or member may raise an error; a system
    // variable may also change what it reports.
    if (op.Kind == PreparedOperandKind::Call || IsStepKind(op.Kind)) e.MayRaise = true;
    // A call nests the evaluation of its argument below the dispatcher's.
    if (op.Kind == PreparedOperandKind::ParamSlot) e.Depth = std::max(e.Depth, 2);
    int32_t innerNeed = 0;
    for (const TPreparedExpression& part : op.Parts) {
      e.Depth = std::max(e.Depth, part.Depth + 1);
      innerNeed = std::max(innerNeed, part.StackNeed);
      e.ReadsElements = e.ReadsElements || part.ReadsElements;
      e.MayRaise = e.MayRaise || part.MayRaise;
    }
    e.StackNeed = std::max(e.StackNeed, waitingCount + innerNeed);
    if (i == e.Operators.size()) continue;
    const uint8_t precedence = e.Operators[i].Precedence;
    while (waitingCount > 0 && waiting[waitingCount - 1] >= precedence) --waitingCount;
    waiting[waitingCount++] = precedence;
    e.StackNeed = std::max(e.StackNeed, waitingCount);
  }
  const TPreparedOperand& last = e.Operands.back();
  e.LastName = last.Parts.empty() ? last.Written : last.Parts.back().LastName;
  e.LastNameKept = nullptr;
  const bool textOperand = last.Kind == PreparedOperandKind::TextOperand;
  e.EndsInCall = last.Kind == PreparedOperandKind::Call || (textOperand && last.TextCall);
  // A bracket's content is evaluated up to its closing bracket, which the
  // value then keeps as its delimiter.
  e.LastDelimiter = last.Kind == PreparedOperandKind::Bracket ||
                           last.Kind == PreparedOperandKind::WholeBracket ||
                           last.Kind == PreparedOperandKind::ParamSlot ||
                           (textOperand && last.Written[0] == '(')
                       ? ')'
                       : ' ';
}

// Whether the text where an operand must begin is a missing argument to an
// evaluation asked for terminator t: nothing is left, or the text begins
// with the terminator (a list item is never missing; one operand only when
// nothing is left).
bool IsMissingArgument(const std::string& rest, char t) {
  if (t == TermListItem) return false;
  return rest.empty() || (t != TermOneOperand && rest[0] == t);
}

// An operand of kind Nothing: no operand stands where one must (see
// PreparedOperandKind::Nothing).
void PushNothing(TPreparedExpression& e, TPreparedOperand& op) {
  op.Kind = PreparedOperandKind::Nothing;
  e.Operands.push_back(std::move(op));
}

}  // namespace

namespace PreparedEngine {

bool ReadExpression(TPreparedExpression& e, std::string& rest, char terminator,
                    const TExpressionSyntax& syntax, int32_t depth, const TItemReading* item) {
  e.Usable = false;
  bool sawCall = false;
  bool joins = false;
  const bool top = item && depth == 0;
  for (;;) {
    if (syntax.Blanks) TrimInPlace(rest);
    TPreparedOperand op;
    // Source text tests for a missing argument before the sign, coded text
    // after it and any stray operators.
    if (top && !syntax.SignBeforeMissingTest && IsMissingArgument(rest, item->Terminator)) {
      op.MissingArgument = true;
      PushNothing(e, op);
      break;
    }
    if (rest.empty()) {
      if (!top) return false;
      // Nothing left where an operand must stand (after an operator): a
      // missing argument in either spelling, unless it ends a list item.
      op.MissingArgument = IsMissingArgument(rest, item->Terminator);
      PushNothing(e, op);
      break;
    }
    if (rest[0] == '-' || rest[0] == '+') {
      op.Negate = rest[0] == '-';
      rest.erase(0, 1);
      if (syntax.Blanks) TrimInPlace(rest);
      if (rest.empty() && !top) return false;
    }
    // An operand cannot begin with an operator (or a colon): each such one
    // is reported when the run reaches the operand, and skipped.
    while (!rest.empty()) {
      const size_t stray = syntax.StrayOperatorLength(rest);
      if (stray == 0) break;
      // Reported by the run of whole values: at the top level only.
      if (depth > 0) return false;
      ++op.StraysBefore;
      e.General = true;
      rest.erase(0, stray);
      if (syntax.Blanks) TrimInPlace(rest);
      if (rest.empty() && !top) return false;
    }
    if (top && syntax.SignBeforeMissingTest && IsMissingArgument(rest, item->Terminator)) {
      op.MissingArgument = true;
      PushNothing(e, op);
      break;
    }
    // In coded text a blank ends the rest of a statement: an operand that
    // begins with one is a missing argument to the reading of the text.
    if (!top && !syntax.Blanks && static_cast<unsigned char>(rest[0]) <= ' ') return false;
    size_t length = rest.empty() ? 0 : size_t(syntax.OperandEnd(rest, terminator) - 1);
    // An operand that claims more than is left takes what is left.
    if (length > rest.size()) {
      if (!top) return false;
      length = rest.size();
    }
    if (length == 0) {
      // Nothing stands before what ends the operand: an empty operand.
      if (!top) return false;
      PushNothing(e, op);
    } else {
      op.Written.assign(rest, 0, length);
      rest.erase(0, length);
      if (syntax.Blanks) TrimInPlace(op.Written);
      if (op.Written.empty()) return false;
      if (top && IsEmptyBracket(op.Written, syntax.Blanks)) {
        // "()" has no value, and its reading drops the rest of the text.
        op.DropsRest = true;
        PushNothing(e, op);
        rest.clear();
        break;
      }
      // At the top level an operand of a form the reading does not take
      // apart is read from its text each time; so is a name after a call
      // that cannot be read where it stands otherwise (a call may run code
      // that changes what a name stands for: names are found before the
      // first call only, or the first system variable whose reading may run
      // code); and, in a shallow reading, every operand that nests
      // evaluations (a bracket, an element, a parameter slot), unread.
      if (!PrepareOperand(op, syntax, depth, !(top && item->Shallow)) ||
          (sawCall && NamesAny(op) && (depth > 0 || !ReadLate(op, syntax)))) {
        if (depth > 0 || !ReadAsText(op, syntax)) return false;
      }
      if (MayRunCode(op)) sawCall = true;
      e.Operands.push_back(std::move(op));
    }
    // One operand is read, and nothing after it.
    if (top && item->Terminator == TermOneOperand) break;
    if (syntax.Blanks) TrimInPlace(rest);
    if (rest.empty()) break;
    if (terminator == ',' && rest[0] == ',') {
      rest.erase(0, 1);
      break;
    }
    // A list item ends before the separator, which its reader takes; an
    // argument read up to its list's closing bracket also before that.
    if (rest[0] == ',' || rest[0] == ';' ||
        (rest[0] == terminator && (IsItemStop(terminator) || (item && terminator == ')')))) {
      if (terminator != TermListItem && !IsItemStop(terminator) && !item) return false;
      break;
    }
    TPreparedOperator o;
    size_t operatorLength = 0;
    if (!syntax.ReadOperator(rest, o.Operation, o.Precedence, operatorLength)) {
      if (!item) return false;
      e.EndsBeforeText = true;
      break;
    }
    // Joining works on the texts: a whole-value expression, at the top only.
    if (o.Operation->Id == OpId::Join) {
      if (depth > 0) return false;
      joins = true;
    }
    e.Operators.push_back(o);
    rest.erase(0, operatorLength);
  }
  for (size_t i = 0; i < e.Operators.size(); ++i)
    if (OperatorMayRaise(e, i)) e.MayRaise = true;
  Summarise(e);
  if (joins) e.General = true;
  e.Usable = true;
  return true;
}

}  // namespace PreparedEngine

namespace {

// Lists the variable and element operands of e and its parts into names.
void CollectNames(const TPreparedExpression& e, std::vector<const TPreparedOperand*>& names) {
  for (const TPreparedOperand& op : e.Operands) {
    if (NamesItself(op.Kind)) names.push_back(&op);
    for (const TPreparedExpression& part : op.Parts) CollectNames(part, names);
  }
}

}  // namespace

namespace PreparedEngine {

// The expression's list of names, made once its operands stay where they are.
void ListNames(TPreparedExpression& e) {
  e.Names.clear();
  CollectNames(e, e.Names);
}

bool ReadNamesWhereTheyStand(TPreparedExpression& e, const TExpressionSyntax& syntax) {
  for (TPreparedOperand& op : e.Operands)
    if (NamesAny(op) && !ReadLate(op, syntax)) return false;
  Summarise(e);
  e.General = true;
  e.AllNamesLate = true;
  e.ResolvedShape = 0;
  ListNames(e);
  MarkShortcuts(e);
  return true;
}

}  // namespace PreparedEngine

bool PrepareSubscripts(TPreparedOperand& op, const std::string& written,
                       const TExpressionSyntax& syntax) {
  if (!ReadSubscripts(op, written, syntax)) return false;
  for (TPreparedExpression& part : op.Parts) MarkShortcuts(part);
  return true;
}

bool ReadSlotDigits(const std::string& digits, int32_t& slot) {
  if (digits.empty() || digits.size() > 2) return false;
  slot = 0;
  for (const char c : digits) {
    if (!IsDigit(c)) return false;
    slot = slot * 10 + (c - '0');
  }
  return slot < ParamSlots;
}

void PrepareExpression(TPreparedExpression& e, const std::string& text,
                       const TExpressionSyntax& syntax) {
  e = TPreparedExpression{};
  std::string rest = text;
  if (!ReadExpression(e, rest, TermRest, syntax, 0)) {
    e = TPreparedExpression{};
    return;
  }
  ListNames(e);
  MarkShortcuts(e);
}

size_t PrepareListItem(TPreparedExpression& e, const std::string& text,
                       const TExpressionSyntax& syntax, char terminator, bool shallow) {
  e = TPreparedExpression{};
  std::string rest = text;
  const TItemReading item{terminator, shallow};
  if (!ReadExpression(e, rest, ItemStop(terminator), syntax, 0, &item)) {
    e = TPreparedExpression{};
    return 0;
  }
  if (shallow) {
    e.General = true;
    e.PushesChecked = true;
  }
  ListNames(e);
  MarkShortcuts(e);
  return text.size() - rest.size();
}
