// Reading one operand of an expression into its prepared form (see
// core/expr/form.h), for the reading of expressions (core/expr/reading.cpp):
// what the operand's text is (a call and its arguments, a text literal, a
// string or memory-area variable, a parameter slot, a bracket, a system
// variable or member, a number, a variable, a whole array, an element),
// with its parts read as expressions of their own; the subscripts of an
// element read on their own; and an operand named after a call made to read
// its names where it stands.
#include <string>
#include <utility>

#include "core/evaluator.h"
#include "core/expr/engine.h"
#include "core/expr/entry_points.h"
#include "core/expr/form.h"
#include "core/expr/scratch.h"
#include "core/expr/syntax.h"
#include "core/scrambler.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "core/variables.h"

namespace PreparedEngine {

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

// A nested expression read whole from text: a bracket's content or one index.
bool PrepareWholeBracket(TPreparedOperand& op, const TExpressionSyntax& syntax,
                         bool numbersToo = false);
bool PrepareKeyedElement(TPreparedOperand& op, std::string subscripts,
                        const TExpressionSyntax& syntax);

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

bool NamesAny(const TPreparedOperand& op) {
  if (NamesItself(op.Kind)) return true;
  for (const TPreparedExpression& part : op.Parts)
    for (const TPreparedOperand& inner : part.Operands)
      if (NamesAny(inner)) return true;
  return false;
}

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

}  // namespace

}  // namespace PreparedEngine
