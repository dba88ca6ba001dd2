// Reading an expression's text once into its prepared form (see
// core/expr/form.h), with the scanners of the executor's syntax: numbers,
// variables, elements, brackets, parameter slots, system variables,
// members, and at the top level texts, string variables and calls.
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
#include "core/scrambler.h"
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

// Limits of what is prepared: longer or deeper expressions are read
// again when they run.
constexpr int32_t MaxDepth = 8;
constexpr size_t MaxKeys = 8;

// Parts read at the top level (brackets of whole values, subscripts read on
// their own) start again at depth 0: they nest at most as deep as other
// parts, so that reading a deep nest costs no more than MaxDepth passes over
// its text.
int32_t TopLevelNesting = 0;
struct TTopLevelNest {
  TTopLevelNest() { ++TopLevelNesting; }
  ~TTopLevelNest() { --TopLevelNesting; }
  TTopLevelNest(const TTopLevelNest&) = delete;
  TTopLevelNest& operator=(const TTopLevelNest&) = delete;
};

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

// How an item of a statement's list is read: the terminator its evaluation
// was asked for, and whether operands that nest evaluations are read from
// their text (see PrepareListItem).
struct TItemReading {
  char Terminator;
  bool Shallow;
};

bool ReadExpression(TPreparedExpression& e, std::string& rest, char terminator,
                    const TExpressionSyntax& syntax, int32_t depth,
                    const TItemReading* item = nullptr);

// A nested expression read whole from text: a bracket's content or one index.
bool PrepareWholeBracket(TPreparedOperand& op, const TExpressionSyntax& syntax,
                         bool numbersToo = false);
bool PrepareKeyedElement(TPreparedOperand& op, std::string subscripts,
                        const TExpressionSyntax& syntax);
bool NamesAny(const TPreparedOperand& op);

bool MayRunCode(const TPreparedOperand& op);

// Whether the brackets of an operand at `depth` (its own included) nest
// deeper than its parts can be read below it: each bracket or element takes
// one level down to MaxDepth, where a parameter slot's bracket is the only
// one left. Reading its parts would fail at the depth limit, after taking
// them apart that far. Not told of an operand holding a member of an
// element, whose subscripts are read at the top level again.
bool NestsBeyondParts(const std::string& w, const TExpressionSyntax& syntax, int32_t depth) {
  const int32_t deepest = MaxDepth - depth + 1;
  return syntax.BracketNesting(w, deepest) > deepest && w.find("].") == std::string::npos;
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

bool ReadPart(TPreparedOperand& op, std::string& text, char terminator,
              const TExpressionSyntax& syntax, int32_t depth) {
  op.Parts.emplace_back();
  return ReadExpression(op.Parts.back(), text, terminator, syntax, depth);
}

// A call's argument list read into op's arguments, each a prepared
// expression of its own, as the evaluator reads them one after another; false
// when one is of a form left to EvalParam's reading (the call then reads them all
// from the text).
bool PrepareArguments(TPreparedOperand& op, const std::string& list,
                      const TExpressionSyntax& syntax) {
  op.ArgumentList = list;
  std::string rest = list;
  for (;;) {
    if (syntax.Blanks) TrimInPlace(rest);
    if (rest.empty()) return true;
    // One that begins with "." is completed by the caller's WITH object
    // first; one past the parameter slots is never read.
    if (rest[0] == '.' || op.Arguments.size() + 1 >= size_t(ParamSlots)) return false;
    op.ArgumentStarts.push_back(list.size() - rest.size());
    op.Arguments.emplace_back();
    if (!ReadExpression(op.Arguments.back(), rest, ',', syntax, 0)) return false;
    ListNames(op.Arguments.back());
    // A "," with nothing after it is followed by one more, empty, argument.
    if (syntax.Blanks) TrimInPlace(rest);
    const size_t start = op.ArgumentStarts.back();
    const std::string taken = Trim(list.substr(start, list.size() - rest.size() - start));
    if (rest.empty() && !taken.empty() && taken.back() == ',') return false;
  }
}

// A call operand at the top level of an expression.
void PrepareCall(TPreparedOperand& op, CallReading reading, const std::string& arguments,
                 const TExpressionSyntax& syntax) {
  op.Kind = PreparedOperandKind::Call;
  op.RunCall = syntax.RunCall;
  op.CallsBuiltin = reading == CallReading::Builtin;
  op.CallsMethod = reading == CallReading::Method;
  if (reading == CallReading::Procedure || reading == CallReading::Builtin ||
      reading == CallReading::Method) {
    op.ArgumentsPrepared = PrepareArguments(op, arguments, syntax);
    if (!op.ArgumentsPrepared) {
      op.Arguments.clear();
      op.ArgumentStarts.clear();
      op.ArgumentList.clear();
    }
  }
}

// A system variable or member, read by the executor's step: a number may
// stand anywhere a number may; a text, or one whose reading may run program
// code, only at the top level, as a call.
bool PrepareStep(TPreparedOperand& op, SystemVarReading reading,
                 void (*step)(const TParStack&, int), PreparedOperandKind number,
                 PreparedOperandKind value, int32_t depth) {
  if (reading == SystemVarReading::Refused) return false;
  op.ReadStep = step;
  if (reading == SystemVarReading::Number) {
    op.Kind = number;
    return true;
  }
  if (depth > 0) return false;
  op.Kind = value;
  op.RunsCode = reading == SystemVarReading::RunsCode;
  return true;
}

}  // namespace

namespace PreparedEngine {

bool PrepareOperand(TPreparedOperand& op, const TExpressionSyntax& syntax, int32_t depth,
                    bool readsParts) {
  const std::string& w = op.Written;
  std::string digits;
  if (depth == 0) {
    // As the evaluator tells them: a call, else a text literal or a plain
    // operand.
    if (w[0] != '(') {
      std::string arguments;
      const CallReading reading = syntax.ReadCall(op, arguments);
      if (reading == CallReading::Refused) return false;
      if (reading != CallReading::NotACall &&
          !syntax.ReadParamSlot(w, op.ValueType, op.IntValue, digits)) {
        PrepareCall(op, reading, arguments, syntax);
        return true;
      }
      op.Key.clear();
      op.Text.clear();
    }
    const size_t n = w.size();
    if (n >= 2 && w.front() == '"' && w.back() == '"') {
      op.Kind = PreparedOperandKind::Text;
      op.Escaped = w.find('\\') != std::string::npos;
      op.Text.assign(w, 1, n - 2);
      return true;
    }
    const bool area = IsNameOfType(w, TypeChar::Area);
    if (area || IsTextName(w)) {
      op.Kind = area ? PreparedOperandKind::AreaVariable : PreparedOperandKind::TextVariable;
      op.Key = w;
      UpcaseVarName(op.Key);
      ScrambleText(op.Key, NameScrambleKey);
      return true;
    }
    if (w[0] == '(' && readsParts && PrepareWholeBracket(op, syntax)) return true;
  }
  // A text literal stands only at the top level or in a hash array's key.
  if (w.find('"') != std::string::npos && (depth > 0 || w.back() != ']')) return false;
  if (syntax.ReadParamSlot(w, op.ValueType, op.IntValue, digits)) {
    // The call evaluates its argument, the slot's number, on its own.
    if (!readsParts) return false;
    op.Kind = PreparedOperandKind::ParamSlot;
    op.Written = digits;
    return true;
  }
  const char first = w[0];
  if (first == '(') {
    // The evaluator reads the content up to its closing bracket on its own.
    if (!readsParts || syntax.ClosingBracket(w, 0) != w.size() - 1 || depth >= MaxDepth ||
        NestsBeyondParts(w, syntax, depth))
      return false;
    std::string inner(w, 1, w.size() - 2);
    op.Kind = PreparedOperandKind::Bracket;
    return ReadPart(op, inner, TermRest, syntax, depth + 1);
  }
  const SystemVarReading system = syntax.ReadSystemVar(op);
  if (system != SystemVarReading::NotOne)
    return PrepareStep(op, system, syntax.RunSystemVar, PreparedOperandKind::SystemNumber,
                       PreparedOperandKind::SystemValue, depth);
  if (!IsNameChar(first) && first != '.') return false;
  // The evaluator tries the number reading before the names.
  TRPar v;
  if (ReadNumberForms(w, v)) {
    DeriveNumberForms(v);
    op.Kind = PreparedOperandKind::Number;
    op.ValueType = v.ValueType;
    op.IntValue = v.IntValue;
    op.Int64Value = v.Int64Value;
    op.SingleValue = v.SingleValue;
    op.FloatValue = v.FloatValue;
    return true;
  }
  if (w.back() != ']') {
    const SystemVarReading member = ReadMemberForm(op, syntax, readsParts);
    if (member != SystemVarReading::NotOne)
      return PrepareStep(op, member, syntax.RunMember, PreparedOperandKind::MemberNumber,
                         PreparedOperandKind::MemberValue, depth);
    if (!IsNumberName(w)) return false;
    op.Kind = PreparedOperandKind::Variable;
    op.Key = w;
    UpcaseVarName(op.Key);
    ScrambleText(op.Key, NameScrambleKey);
    return true;
  }
  // A whole array: the name before "[]", however it is written.
  if (w.size() >= 2 && w[w.size() - 2] == '[') {
    if (depth > 0) return false;
    op.Kind = PreparedOperandKind::WholeArray;
    op.Key.assign(w, 0, w.size() - 2);
    if (syntax.Blanks) TrimInPlace(op.Key);
    UpcaseVarName(op.Key);
    return true;
  }
  // An element: the subscript runs from the first "[" to the last character.
  const size_t open = w.find('[');
  if (!readsParts || open == std::string::npos || syntax.ClosingBracket(w, open) != w.size() - 1 ||
      depth >= MaxDepth)
    return false;
  std::string name(w, 0, open);
  std::string subscript(w, open + 1, w.size() - open - 2);
  if (syntax.Blanks) {
    TrimInPlace(name);
    TrimInPlace(subscript);
  }
  if (subscript.empty()) return false;
  const bool area = IsNameOfType(name, TypeChar::Area);
  if (IsNumberName(name)) op.Kind = PreparedOperandKind::Element;
  else if (depth == 0 && (IsTextName(name) || area)) op.Kind = PreparedOperandKind::TextElement;
  else return false;
  op.Key = name;
  UpcaseVarName(op.Key);
  // An element of a memory-area array: its subscripts read on their own,
  // as for any array whose values are no numbers read in place.
  if (area) return PrepareKeyedElement(op, subscript, syntax);
  // Subscripts too deep for number parts are read on their own at once.
  if (NestsBeyondParts(w, syntax, depth))
    return depth == 0 && PrepareKeyedElement(op, subscript, syntax);
  const std::string subscripts = subscript;
  while (!subscript.empty()) {
    if (op.Parts.size() == 3 || !ReadPart(op, subscript, ',', syntax, depth + 1)) {
      op.Parts.clear();
      // Subscripts that are no number expressions (a hash array's texts,
      // calls, string variables): each is read on its own, at the top level.
      return depth == 0 && PrepareKeyedElement(op, subscripts, syntax);
    }
  }
  return true;
}

}  // namespace PreparedEngine

namespace {

// The subscripts of an element at the top level, each read as a top-level
// expression of its own (texts, calls and so on), as the keys of a hash
// array are. A name after a subscript that may run program code is left to
// EvalParam's reading, as after a call.
bool PrepareKeyedElement(TPreparedOperand& op, std::string subscripts,
                        const TExpressionSyntax& syntax) {
  if (TopLevelNesting >= MaxDepth) return false;
  const TTopLevelNest nest;
  op.Kind = PreparedOperandKind::KeyedElement;
  bool sawCall = false;
  while (!subscripts.empty()) {
    if (op.Parts.size() == MaxKeys || !ReadPart(op, subscripts, ',', syntax, 0)) return false;
    for (const TPreparedOperand& inner : op.Parts.back().Operands) {
      if (sawCall && NamesAny(inner)) return false;
      if (MayRunCode(inner)) sawCall = true;
    }
  }
  return true;
}

// Makes an operand named after a call in the same expression read what its
// names stand for where it is read, as the evaluator reads them: a simple
// variable is looked up again; an element has its subscripts read on their
// own (as a hash array's keys) with the names in them looked up again, and
// its array looked up after them; a bracket has the names in it looked up
// again, read as a bracket of whole values. False for anything else naming
// a variable or array, which is left to EvalParam's reading.
bool ReadLate(TPreparedOperand& op, const TExpressionSyntax& syntax) {
  switch (op.Kind) {
    case PreparedOperandKind::Variable:
    case PreparedOperandKind::TextVariable:
    case PreparedOperandKind::AreaVariable:
      op.LateLookup = true;
      return true;
    case PreparedOperandKind::Element:
    case PreparedOperandKind::TextElement: {
      // Its number subscripts read anew as whole values.
      const size_t open = op.Written.find('[');
      std::string subscripts(op.Written, open + 1, op.Written.size() - open - 2);
      if (syntax.Blanks) TrimInPlace(subscripts);
      op.Parts.clear();
      if (!PrepareKeyedElement(op, subscripts, syntax)) return false;
      break;
    }
    case PreparedOperandKind::Bracket:
      // Its content read anew as a bracket of whole values, whose names are
      // looked up where they are read.
      op.Parts.clear();
      if (!PrepareWholeBracket(op, syntax, true)) return false;
      break;
    case PreparedOperandKind::KeyedElement:
    case PreparedOperandKind::WholeBracket:
      break;
    case PreparedOperandKind::MemberNumber:
    case PreparedOperandKind::MemberValue:
      // The member step looks its variable up where it reads it; the name
      // may have stopped being a memory area meanwhile: it is then read
      // as the simple variable the evaluator would look for.
      op.LateLookup = true;
      op.Key = op.Text;
      ScrambleText(op.Key, NameScrambleKey);
      return true;
    default:
      return !NamesAny(op);
  }
  for (TPreparedExpression& part : op.Parts)
    for (TPreparedOperand& inner : part.Operands)
      if (NamesAny(inner) && !ReadLate(inner, syntax)) return false;
  if (op.Kind == PreparedOperandKind::KeyedElement) op.LateLookup = true;
  return true;
}

// A bracket at the top level whose content holds whole values (texts, calls
// and so on): the content is read as a top-level expression of its own. A
// content of numbers only stays an ordinary bracket unless numbersToo.
bool PrepareWholeBracket(TPreparedOperand& op, const TExpressionSyntax& syntax, bool numbersToo) {
  if (TopLevelNesting >= MaxDepth) return false;
  const std::string& w = op.Written;
  if (syntax.ClosingBracket(w, 0) != w.size() - 1) return false;
  std::string inner(w, 1, w.size() - 2);
  const TTopLevelNest nest;
  if (ReadPart(op, inner, TermRest, syntax, 0) && (numbersToo || op.Parts[0].General)) {
    op.Kind = PreparedOperandKind::WholeBracket;
    return true;
  }
  op.Parts.clear();
  return false;
}

// Whether the operand names a variable or array, itself or in its parts.
bool NamesAny(const TPreparedOperand& op) {
  if (NamesItself(op.Kind)) return true;
  for (const TPreparedExpression& part : op.Parts)
    for (const TPreparedOperand& inner : part.Operands)
      if (NamesAny(inner)) return true;
  return false;
}

bool IsWholeValueKind(PreparedOperandKind kind) {
  return kind == PreparedOperandKind::Text || IsWholeVariableKind(kind) ||
         kind == PreparedOperandKind::TextElement ||
         kind == PreparedOperandKind::Call || kind == PreparedOperandKind::SystemValue ||
         kind == PreparedOperandKind::MemberValue || kind == PreparedOperandKind::WholeBracket ||
         kind == PreparedOperandKind::KeyedElement || kind == PreparedOperandKind::WholeArray ||
         kind == PreparedOperandKind::TextOperand || kind == PreparedOperandKind::Nothing;
}

// Whether the operand may run program code: a call, a system variable whose
// reading may, or a bracket or hash subscript holding one.
bool MayRunCode(const TPreparedOperand& op) {
  if (op.Kind == PreparedOperandKind::Call || op.Kind == PreparedOperandKind::TextOperand ||
      op.RunsCode)
    return true;
  if (op.Kind != PreparedOperandKind::WholeBracket && op.Kind != PreparedOperandKind::KeyedElement)
    return false;
  for (const TPreparedExpression& part : op.Parts)
    for (const TPreparedOperand& inner : part.Operands)
      if (MayRunCode(inner)) return true;
  return false;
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

// Reads one expression off the front of rest, up to its end or, when the
// terminator is ",", up to a top-level comma, which it takes too; a list
// item (TermListItem) ends before a top-level "," or ";", and one read up
// to a stop character (IsItemStop) also before that character. An item of a
// statement's list (item) also ends before what is no operator where one
// may stand (EndsBeforeText), and reads whatever stands where an operand
// must: a missing or empty operand is one of kind Nothing, and an operand
// of a form not taken apart is read from its text when the run reaches it.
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

bool ReadSubscripts(TPreparedOperand& op, const std::string& written,
                    const TExpressionSyntax& syntax) {
  const size_t open = written.find('[');
  if (open == std::string::npos || written.size() < open + 2) return false;
  std::string subscripts(written, open + 1, written.size() - open - 2);
  if (syntax.Blanks) TrimInPlace(subscripts);
  // A final "," is followed by an empty subscript EvalParam's reading reports.
  if (subscripts.empty() || subscripts.back() == ',') return false;
  op = TPreparedOperand{};
  op.Written = written;
  if (!PrepareKeyedElement(op, subscripts, syntax)) return false;
  for (TPreparedExpression& part : op.Parts) {
    for (const TPreparedOperand& inner : part.Operands)
      if (MayRunCode(inner)) return false;
    ListNames(part);
  }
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
