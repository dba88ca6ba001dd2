// Prepared expressions of numbers, number variables, number array elements,
// brackets, system variables and members, and at the top level of texts,
// string variables and calls:
// the reading of the text once, with the executor's own scanners, and the
// evaluation from that reading, shared by both executors.
#include "core/prepared_expression.h"

#include "core/area_assignment.h"
#include "core/arrays.h"
#include "core/element_access.h"
#include "core/assignment.h"
#include "core/error_reporting.h"
#include "core/eval_scratch.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/number_operand.h"
#include "core/operand_read.h"
#include "core/operators.h"
#include "core/prepared_items.h"
#include "core/scrambler.h"
#include "core/settings.h"
#include "core/short_text_copy.h"
#include "core/statement_state.h"
#include "core/string_append.h"
#include "core/string_escapes.h"
#include "core/text_helpers.h"
#include "core/variables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

const TPreparedExpression* StatementPrepared = nullptr;
const std::string* StatementPreparedArgs = nullptr;
const std::string* StatementPreparedKeyword = nullptr;

bool PreparedFormsEnabled() {
  static const bool enabled = [] {
    const char* value = std::getenv("TOLMIC_PREPARED");
    return !(value && std::strcmp(value, "0") == 0);
  }();
  return enabled;
}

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

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

}  // namespace

bool IsNameOfType(const std::string& name, char type) {
  const size_t n = name.size();
  if (n < 2 || name[n - 1] != type || !IsNameStart(name[0])) return false;
  for (size_t i = 1; i + 1 < n; ++i)
    if (!IsNameChar(name[i])) return false;
  return true;
}

namespace {

// Limits of what is prepared: longer or deeper expressions take the text
// path, which handles any size.
constexpr size_t MaxOperands = 32;
constexpr int32_t MaxDepth = 8;
constexpr size_t MaxKeys = 8;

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

// The position of the bracket closing the one at `open`, npos when it has
// none.
size_t ClosingBracket(const std::string& text, size_t open) {
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(' || c == '[') ++depth;
    else if ((c == ')' || c == ']') && --depth == 0) return i;
  }
  return std::string::npos;
}

bool ReadExpression(TPreparedExpression& e, std::string& rest, char terminator,
                    const TExpressionSyntax& syntax, int32_t depth);
void ListNames(TPreparedExpression& e);

// A nested expression read whole from text: a bracket's content or one index.
bool PrepareWholeBracket(TPreparedOperand& op, const TExpressionSyntax& syntax,
                         bool numbersToo = false);
bool PrepareKeyedElement(TPreparedOperand& op, std::string subscripts,
                        const TExpressionSyntax& syntax);
bool NamesAny(const TPreparedOperand& op);
bool MayRunCode(const TPreparedOperand& op);
bool ReadPart(TPreparedOperand& op, std::string& text, char terminator,
              const TExpressionSyntax& syntax, int32_t depth) {
  op.Parts.emplace_back();
  return ReadExpression(op.Parts.back(), text, terminator, syntax, depth);
}

// A call's argument list read into op's arguments, each a prepared
// expression of its own, as the evaluator reads them one after another; false
// when one is of a form left to the text path (the call then reads them all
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

// A member of a memory-area variable written "name#.member", of an element
// of a memory-area array "name#[subscripts].member", or under WITH
// ".member", with the member's type character ("!" also joins an embedded
// structure's name to its member's): its text as both evaluators hand it
// to their member step, and whether its value is a number. An element's
// subscripts, which hold no "." (so that both evaluators split the text
// at the same "]."), are prepared into op's parts (see
// EvalMemberSubscripts). ".SUPER.", methods and embedded structures are
// left to the text path. Whether the name is a memory area is found on
// every run (see Resolve).
SystemVarReading ReadMemberForm(TPreparedOperand& op, const TExpressionSyntax& syntax) {
  const std::string& w = op.Written;
  const size_t dot = w.find('.');
  if (dot == std::string::npos) return SystemVarReading::NotOne;
  const size_t n = w.size();
  const bool withForm = dot == 0;
  size_t nameEnd = dot;  // where the variable's or array's name ends
  if (!withForm && w[dot - 1] == ']') {
    nameEnd = w.find('[');
    if (nameEnd == std::string::npos || ClosingBracket(w, nameEnd) != dot - 1)
      return SystemVarReading::Refused;
  }
  if ((!withForm && (nameEnd < 2 || w[nameEnd - 1] != '#' || !IsNameStart(w[0]))) ||
      n < dot + 3 || !IsNameStart(w[dot + 1]))
    return SystemVarReading::Refused;
  for (size_t i = 1; i + 1 < nameEnd; ++i)
    if (!IsNameChar(w[i])) return SystemVarReading::Refused;
  for (size_t i = dot + 2; i + 1 < n; ++i)
    if (!IsNameChar(w[i]) && w[i] != '!') return SystemVarReading::Refused;
  op.Text = w;
  syntax.UpcaseMember(op.Text);
  if (nameEnd != dot) {
    TPreparedOperand element;
    if (!PrepareSubscripts(element, op.Text.substr(0, dot), syntax)) return SystemVarReading::Refused;
    op.Parts = std::move(element.Parts);
    auto site = std::make_shared<TElementMemberSite>();
    if (PrepareElementMemberSite(*site, op.Text.substr(0, dot), op.Text.substr(dot + 1)))
      op.ElementMember = std::move(site);
  } else {
    // One "." (with the WITH prefix in front, when that has none) and no
    // embedded structure: both executors' steps split the text there.
    auto plain = std::make_shared<TPlainMember>();
    if (PreparePlainMember(*plain, op.Text)) op.PlainMember = std::move(plain);
  }
  switch (w[n - 1]) {
    case '%':
    case '&':
    case '!': return SystemVarReading::Number;
    case '$':
    case '#': return SystemVarReading::Value;
    default: return SystemVarReading::Refused;
  }
}

bool PrepareOperand(TPreparedOperand& op, const TExpressionSyntax& syntax, int32_t depth) {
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
    if (w[0] == '(' && PrepareWholeBracket(op, syntax)) return true;
  }
  // A text literal stands only at the top level or in a hash array's key.
  if (w.find('"') != std::string::npos && (depth > 0 || w.back() != ']')) return false;
  if (syntax.ReadParamSlot(w, op.ValueType, op.IntValue, digits)) {
    // The call evaluates its argument, the slot's number, on its own.
    op.Kind = PreparedOperandKind::ParamSlot;
    op.Written = digits;
    return true;
  }
  const char first = w[0];
  if (first == '(') {
    // The evaluator reads the content up to its closing bracket on its own.
    if (ClosingBracket(w, 0) != w.size() - 1 || depth >= MaxDepth) return false;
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
    const SystemVarReading member = ReadMemberForm(op, syntax);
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
  // An element: the subscript runs from the first "[" to the last character.
  const size_t open = w.find('[');
  if (open == std::string::npos || ClosingBracket(w, open) != w.size() - 1 || depth >= MaxDepth)
    return false;
  std::string name(w, 0, open);
  std::string subscript(w, open + 1, w.size() - open - 2);
  if (syntax.Blanks) {
    TrimInPlace(name);
    TrimInPlace(subscript);
  }
  if (subscript.empty()) return false;
  if (IsNumberName(name)) op.Kind = PreparedOperandKind::Element;
  else if (depth == 0 && IsTextName(name)) op.Kind = PreparedOperandKind::TextElement;
  else return false;
  op.Key = name;
  UpcaseVarName(op.Key);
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

// The subscripts of an element at the top level, each read as a top-level
// expression of its own (texts, calls and so on), as the keys of a hash
// array are. A name after a subscript that may run program code is left to
// the text path, as after a call.
bool PrepareKeyedElement(TPreparedOperand& op, std::string subscripts,
                        const TExpressionSyntax& syntax) {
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
// a variable or array, which is left to the text path.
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

// A simple variable the evaluator reads whole: a string or a memory area.
bool IsWholeVariableKind(PreparedOperandKind kind) {
  return kind == PreparedOperandKind::TextVariable || kind == PreparedOperandKind::AreaVariable;
}

bool IsMemberKind(PreparedOperandKind kind) {
  return kind == PreparedOperandKind::MemberNumber || kind == PreparedOperandKind::MemberValue;
}

// Whether the operand is read by an executor's step: a system variable or
// a member.
bool IsStepKind(PreparedOperandKind kind) {
  return IsMemberKind(kind) || kind == PreparedOperandKind::SystemNumber ||
         kind == PreparedOperandKind::SystemValue;
}

bool IsElementKind(PreparedOperandKind kind) {
  return kind == PreparedOperandKind::Element || kind == PreparedOperandKind::TextElement ||
         kind == PreparedOperandKind::KeyedElement;
}

// A bracket at the top level whose content holds whole values (texts, calls
// and so on): the content is read as a top-level expression of its own. A
// content of numbers only stays an ordinary bracket unless numbersToo.
bool PrepareWholeBracket(TPreparedOperand& op, const TExpressionSyntax& syntax, bool numbersToo) {
  // Brackets of whole values nest at the top level: as deep as other parts
  // at most, so that reading a deep nest costs no more than MaxDepth passes
  // over its text.
  static int32_t nesting = 0;
  if (nesting >= MaxDepth) return false;
  const std::string& w = op.Written;
  if (ClosingBracket(w, 0) != w.size() - 1) return false;
  std::string inner(w, 1, w.size() - 2);
  struct TNest {
    TNest() { ++nesting; }
    ~TNest() { --nesting; }
  } nest;
  if (ReadPart(op, inner, TermRest, syntax, 0) && (numbersToo || op.Parts[0].General)) {
    op.Kind = PreparedOperandKind::WholeBracket;
    return true;
  }
  op.Parts.clear();
  return false;
}

// Whether an operand of the kind names a variable or array itself.
bool NamesItself(PreparedOperandKind kind) {
  return kind == PreparedOperandKind::Variable || IsElementKind(kind) ||
         IsWholeVariableKind(kind) || IsMemberKind(kind);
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
         kind == PreparedOperandKind::KeyedElement;
}

// Whether the operand may run program code: a call, a system variable whose
// reading may, or a bracket or hash subscript holding one.
bool MayRunCode(const TPreparedOperand& op) {
  if (op.Kind == PreparedOperandKind::Call || op.RunsCode) return true;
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
  e.StackNeed = int32_t(e.Operands.size());
  int32_t innerNeed = 0;
  for (const TPreparedOperand& op : e.Operands) {
    if (IsElementKind(op.Kind)) e.ReadsElements = true;
    if (op.Escaped) e.HasEscapes = true;
    if (IsWholeValueKind(op.Kind)) e.General = true;
    // A call, system variable or member may raise an error; a system
    // variable may also change what it reports.
    if (op.Kind == PreparedOperandKind::Call || IsStepKind(op.Kind)) e.MayRaise = true;
    // A call nests the evaluation of its argument below the dispatcher's.
    if (op.Kind == PreparedOperandKind::ParamSlot) e.Depth = std::max(e.Depth, 2);
    for (const TPreparedExpression& part : op.Parts) {
      e.Depth = std::max(e.Depth, part.Depth + 1);
      innerNeed = std::max(innerNeed, part.StackNeed);
      e.ReadsElements = e.ReadsElements || part.ReadsElements;
      e.MayRaise = e.MayRaise || part.MayRaise;
      e.HasEscapes = e.HasEscapes || part.HasEscapes;
    }
  }
  e.StackNeed += innerNeed;
  const TPreparedOperand& last = e.Operands.back();
  e.LastName = last.Parts.empty() ? last.Written : last.Parts.back().LastName;
  e.EndsInCall = last.Kind == PreparedOperandKind::Call;
  // A bracket's content is evaluated up to its closing bracket, which the
  // value then keeps as its delimiter.
  e.LastDelimiter = last.Kind == PreparedOperandKind::Bracket ||
                           last.Kind == PreparedOperandKind::WholeBracket ||
                           last.Kind == PreparedOperandKind::ParamSlot
                       ? ')'
                       : ' ';
}

// Reads one expression off the front of rest, up to its end or, when the
// terminator is ",", up to a top-level comma, which it takes too; a list
// item (TermListItem) ends before a top-level "," or ";", and one read up
// to a stop character (IsItemStop) also before that character.
bool ReadExpression(TPreparedExpression& e, std::string& rest, char terminator,
                    const TExpressionSyntax& syntax, int32_t depth) {
  e.Usable = false;
  bool sawCall = false;
  bool joins = false;
  for (;;) {
    if (syntax.Blanks) TrimInPlace(rest);
    if (rest.empty() || e.Operands.size() >= MaxOperands) return false;
    TPreparedOperand op;
    if (rest[0] == '-' || rest[0] == '+') {
      op.Negate = rest[0] == '-';
      rest.erase(0, 1);
      if (syntax.Blanks) TrimInPlace(rest);
      if (rest.empty()) return false;
    }
    const size_t length = size_t(syntax.OperandEnd(rest, terminator) - 1);
    if (length == 0 || length > rest.size()) return false;
    op.Written.assign(rest, 0, length);
    rest.erase(0, length);
    if (syntax.Blanks) TrimInPlace(op.Written);
    if (op.Written.empty() || !PrepareOperand(op, syntax, depth)) return false;
    // A call may run code that changes what a name stands for: names are
    // found before the first call only (or the first system variable whose
    // reading may run code).
    if (sawCall && NamesAny(op) && (depth > 0 || !ReadLate(op, syntax))) return false;
    if (MayRunCode(op)) sawCall = true;
    e.Operands.push_back(std::move(op));
    if (syntax.Blanks) TrimInPlace(rest);
    if (rest.empty()) break;
    if (terminator == ',' && rest[0] == ',') {
      rest.erase(0, 1);
      break;
    }
    if (rest[0] == ',' || rest[0] == ';' || (rest[0] == terminator && IsItemStop(terminator))) {
      // A list item ends before the separator, which its reader takes.
      if (terminator != TermListItem && !IsItemStop(terminator)) return false;
      break;
    }
    TPreparedOperator o;
    size_t operatorLength = 0;
    if (!syntax.ReadOperator(rest, o.Operation, o.Precedence, operatorLength)) return false;
    if (CanRaise(o.Operation)) e.MayRaise = true;
    // Joining works on the texts: a whole-value expression, at the top only.
    if (o.Operation->Id == OpId::Join) {
      if (depth > 0) return false;
      joins = true;
    }
    e.Operators.push_back(o);
    rest.erase(0, operatorLength);
  }
  Summarise(e);
  if (joins) e.General = true;
  e.Usable = true;
  return true;
}

// Whether an array of the type character holds what an element operand of
// the kind reads: numbers, strings, or for subscripts read on their own
// either of them or a hash array's texts (read by the evaluator's own step).
bool ArrayFits(PreparedOperandKind kind, char type) {
  switch (kind) {
    case PreparedOperandKind::Element: return IsNumberTypeChar(type);
    case PreparedOperandKind::TextElement: return type == TypeChar::String;
    default: return type == TypeChar::Hash || type == TypeChar::String || IsNumberTypeChar(type);
  }
}

// The newest array of the name when it holds what an element operand of the
// kind reads, else 0.
int32_t FindElementArray(const std::string& upperName, TVarLookup& memo,
                         PreparedOperandKind kind) {
  const int32_t index = FindArrayRemembered(upperName, memo);
  return index != 0 && ArrayFits(kind, ArrayTable[size_t(index)].TypeChar) ? index : 0;
}

// The newest array of the name when it holds numbers, else 0.
int32_t FindNumberArray(const std::string& upperName, TVarLookup& memo) {
  return FindElementArray(upperName, memo, PreparedOperandKind::Element);
}

// Lists the variable and element operands of e and its parts into names.
void CollectNames(const TPreparedExpression& e, std::vector<const TPreparedOperand*>& names) {
  for (const TPreparedOperand& op : e.Operands) {
    if (NamesItself(op.Kind)) names.push_back(&op);
    for (const TPreparedExpression& part : op.Parts) CollectNames(part, names);
  }
}

// The expression's list of names, made once its operands stay where they are.
void ListNames(TPreparedExpression& e) {
  e.Names.clear();
  CollectNames(e, e.Names);
}

// Finds every variable and array the expression names, before anything is
// evaluated. False when one is not declared or not of a number type now.
// While the tables keep their shape, what was found stays right.
bool Resolve(const TPreparedExpression& e) {
  if (e.ResolvedShape == VarTableShape) return true;
  for (const TPreparedOperand* op : e.Names) {
    if (op->LateLookup && IsMemberKind(op->Kind)) {
      if (!IsAreaMemberRefUpper(op->Text)) return false;
      continue;
    }
    if (op->LateLookup) {
      // Read in its type of the moment; it must be declared now, so that an
      // undeclared name is reported by the text path.
      const int32_t index = IsElementKind(op->Kind)
                                ? FindElementArray(op->Key, op->Lookup, op->Kind)
                                : FindVarRemembered(op->Key, op->Lookup);
      if (index == 0) return false;
      continue;
    }
    if (op->Kind == PreparedOperandKind::Variable || IsWholeVariableKind(op->Kind)) {
      const int32_t index = FindVarRemembered(op->Key, op->Lookup);
      if (index == 0) return false;
      const TVar& var = VarTable[size_t(index)];
      const bool fits = op->Kind == PreparedOperandKind::Variable ? IsNumberTypeChar(var.TypeChar)
                        : op->Kind == PreparedOperandKind::TextVariable
                            ? var.TypeChar == TypeChar::String
                            : var.TypeChar == TypeChar::Area;
      if (!fits || !var.Cell) return false;
      op->Found = index;
    } else if (IsMemberKind(op->Kind)) {
      // Read as a member while its name is a memory-area variable (or array)
      // now, as the evaluator tells one.
      if (!IsAreaMemberRefUpper(op->Text)) return false;
    } else {
      const int32_t index = FindElementArray(op->Key, op->Lookup, op->Kind);
      if (index == 0) return false;
      op->Found = index;
    }
  }
  e.ResolvedShape = VarTableShape;
  return true;
}

// Which number forms an evaluation makes. A value that waits for an operator
// or serves as an index needs only its float and 64-bit forms (the 32-bit
// form of every value here is the low half of its 64-bit form).
enum class Forms : uint8_t { Operand, Full, FullWithText };

// Negates the number forms, as NegateResult does for a number.
void NegateNumber(TRPar& r) {
  r.IntValue = int32_t(0u - uint32_t(r.IntValue));
  r.Int64Value = int64_t(0u - uint64_t(r.Int64Value));
  r.SingleValue = -r.SingleValue;
  r.FloatValue = -r.FloatValue;
}

void Evaluate(const TPreparedExpression& e, Forms forms);

// The parameter block of the running evaluation.
const TParStack* EvaluationParams = nullptr;

int32_t Low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// The value in EvalResult as the next subscript, as AddSubscriptValue takes
// it for an array that is no hash array: no key text is made.
void AddIndex(TArrInfo& info) {
  const int32_t n = ++info.IndexCount;
  const int32_t value = Low32(EvalResult.Int64Value);
  if (n == 1) info.Index1 = value;
  else if (n == 2) info.Index2 = value;
  else if (n == 3) info.Index3 = value;
}

// A nested evaluation: it never reduces what its caller left waiting.
void EvaluateNested(const TPreparedExpression& e, Forms forms) {
  const int32_t savedBase = OperatorBase;
  OperatorBase = OperatorTop;
  Evaluate(e, forms);
  OperatorBase = savedBase;
}

// The float and 64-bit forms of the number just read in the form its type
// names, as DeriveNumberForms makes them.
void DeriveOperandForms(TRPar& r) {
  switch (r.ValueType) {
    case VT_INT:
    case VT_LONG:
      r.FloatValue = r.IntValue;
      r.Int64Value = r.IntValue;
      break;
    case VT_INT64: r.FloatValue = static_cast<double>(r.Int64Value); break;
    case VT_FLOAT: r.Int64Value = DoubleToInt64(r.FloatValue); break;
    case VT_SINGLE:
      r.FloatValue = r.SingleValue;
      r.Int64Value = DoubleToInt64(r.SingleValue);
      break;
    default: DeriveNumberForms(r); break;
  }
}

// A simple variable's value in EvalResult, as ReadSimpleVariable reads a
// number, with the forms an operand needs.
void ReadNumberVariable(int32_t index) {
  const TVar& var = VarTable[size_t(index)];
  const TValueCell& cell = *var.Cell;
  TRPar& r = EvalResult;
  r.AreaSize = 0;
  switch (var.TypeChar) {
    case TypeChar::Float:
      r.ValueType = VT_FLOAT;
      r.FloatValue = cell.Float;
      r.Int64Value = DoubleToInt64(cell.Float);
      break;
    case TypeChar::Quad:
      r.ValueType = VT_INT64;
      r.Int64Value = cell.Quad;
      r.FloatValue = static_cast<double>(cell.Quad);
      break;
    case TypeChar::Single:
      r.ValueType = VT_SINGLE;
      r.SingleValue = cell.Single;
      r.FloatValue = cell.Single;
      r.Int64Value = DoubleToInt64(cell.Single);
      break;
    default:  // "%" and "&"
      r.ValueType = var.TypeChar == TypeChar::Int ? VT_INT : VT_LONG;
      r.IntValue = cell.Int;
      r.Int64Value = cell.Int;
      r.FloatValue = cell.Int;
      break;
  }
}

// A system variable or member read by the executor's own step, handed the
// operand as its evaluator hands it over: its text and preset type.
// The member a plain member operand names, when the newest variable of its
// name holds a block whose structure has the member: both executors' steps
// then come to the member lookup with this query (their searches differ
// only when that variable is not the one). False otherwise, EvalResult
// cleared or untouched, for the step to search.
bool ReadPlainMember(const TPreparedOperand& op) {
  TPlainMember& plain = *op.PlainMember;
  const Bereich* area = FindPlainMemberBlock(plain);
  if (!area) return false;
  TMemberQuery& q = plain.Query;
  q.StructIndex = area->StructIndex;
  q.BlockAddress = area->Address;
  q.Super = false;
  return LookupMember(q);
}

void ReadByStep(const TPreparedOperand& op) {
  if (op.PlainMember && ReadPlainMember(op)) return;
  if (op.ElementMember && ReadElementMember(op, *EvaluationParams)) return;
  TRPar& r = EvalResult;
  CopyShortText(r.Text, op.Text);
  r.ValueType = op.ValueType;
  if (!op.Parts.empty()) {
    // A member of an array's element: the step reads the prepared
    // subscripts (see EvalMemberSubscripts).
    const TPreparedOperand* const saved = MemberSubscripts;
    MemberSubscripts = &op;
    op.ReadStep(*EvaluationParams, EvalMode::Any);
    MemberSubscripts = saved;
    return;
  }
  if (!op.RunsCode) {
    op.ReadStep(*EvaluationParams, EvalMode::Any);
    return;
  }
  // As around a call: code run meanwhile starts with none of this
  // statement's prepared forms or texts, and its own prepared evaluations
  // leave this one's parameter block as it was.
  const TParStack* params = EvaluationParams;
  const TPreparedExpression* statementPrepared = StatementPrepared;
  const std::string* statementArgs = StatementPreparedArgs;
  const std::string* statementKeyword = StatementPreparedKeyword;
  StatementPrepared = nullptr;
  StatementPreparedArgs = nullptr;
  StatementPreparedKeyword = nullptr;
  op.ReadStep(*params, EvalMode::Any);
  EvaluationParams = params;
  StatementPrepared = statementPrepared;
  StatementPreparedArgs = statementArgs;
  StatementPreparedKeyword = statementKeyword;
}

// An element operand's value in EvalResult as the evaluator reads it: its
// subscripts, then the element.
void ReadElement(const TPreparedOperand& op) {
  TRPar& r = EvalResult;
  TElementIndexes at;
  for (const TPreparedExpression& part : op.Parts) {
    EvaluateNested(part, Forms::Operand);
    // Only the first three subscripts give indexes; all are counted.
    if (at.Count < 3) at.Index[at.Count] = Low32(r.Int64Value);
    ++at.Count;
  }
  // As after the subscripts: an element that is not there leaves the
  // cleared record with its empty type.
  r.IntValue = 0;
  r.Int64Value = 0;
  r.SingleValue = 0;
  r.FloatValue = 0;
  if (ReadNumberElement(ArrayTable[size_t(op.Found)], at)) return;
  TArrInfo info;
  info.Index1 = at.Index[0];
  info.Index2 = at.Index[1];
  info.Index3 = at.Index[2];
  info.IndexCount = at.Count;
  ReadArrayElement(op.Found, info);
}

// The operand's value in EvalResult as the evaluator reads it, before its
// sign, with the number forms asked for (never the texts).
void LoadOperand(const TPreparedOperand& op, Forms forms) {
  TRPar& r = EvalResult;
  switch (op.Kind) {
    case PreparedOperandKind::Number:
      r.ValueType = op.ValueType;
      r.IntValue = op.IntValue;
      r.Int64Value = op.Int64Value;
      r.SingleValue = op.SingleValue;
      r.FloatValue = op.FloatValue;
      return;
    case PreparedOperandKind::Variable:
      if (forms == Forms::Operand) {
        ReadNumberVariable(op.Found);
        return;
      }
      ReadSimpleVariable(op.Found, EvalMode::Any);
      break;
    case PreparedOperandKind::Element: {
      ReadElement(op);
      if (forms == Forms::Operand) {
        DeriveOperandForms(r);
        return;
      }
      break;
    }
    case PreparedOperandKind::Bracket:
      EvaluateNested(op.Parts[0], forms == Forms::Operand ? Forms::Operand : Forms::Full);
      return;
    case PreparedOperandKind::ParamSlot: {
      // As the parameter function reads its slot; a 32-bit result is then
      // read by its 32-bit form.
      const TParStack& p = *EvaluationParams;
      const size_t n = size_t(op.IntValue);
      r.ValueType = op.ValueType;
      r.Int64Value = p.Int64s[n];
      r.IntValue = Low32(p.Int64s[n]);
      r.FloatValue = p.Floats[n];
      break;
    }
    case PreparedOperandKind::SystemNumber:
    case PreparedOperandKind::MemberNumber:
      ReadByStep(op);
      break;
    case PreparedOperandKind::Text:
    case PreparedOperandKind::TextVariable:
    case PreparedOperandKind::AreaVariable:
    case PreparedOperandKind::TextElement:
    case PreparedOperandKind::WholeBracket:
    case PreparedOperandKind::KeyedElement:
    case PreparedOperandKind::Call:
    case PreparedOperandKind::SystemValue:
    case PreparedOperandKind::MemberValue:
      return;  // read by LoadWholeOperand
  }
  DeriveNumberForms(r);
}

void Evaluate(const TPreparedExpression& e, Forms forms) {
  TRPar& r = EvalResult;
  const size_t n = e.Operands.size();
  if (n == 1) {
    const TPreparedOperand& op = e.Operands[0];
    LoadOperand(op, forms);
    // The evaluator's own steps for an operand: its texts, then its sign.
    if (forms == Forms::FullWithText) {
      NormalizeResultInPlace(r);
      if (op.Negate) NegateResult(r);
    } else if (op.Negate) {
      NegateNumber(r);
    }
    return;
  }
  for (size_t i = 0;; ++i) {
    const TPreparedOperand& op = e.Operands[i];
    LoadOperand(op, Forms::Operand);
    if (op.Negate) NegateNumber(r);
    if (i + 1 == n) break;
    const TPreparedOperator& o = e.Operators[i];
    while (OperatorTop > OperatorBase && OperatorStack[OperatorTop].Precedence >= o.Precedence) {
      CombineNumberOperands(OperatorStack[OperatorTop], r);
      --OperatorTop;
    }
    PushNumberResult(o.Operation, o.Precedence);
  }
  // The last step of the reduction makes the forms asked for.
  while (OperatorTop > OperatorBase + 1) {
    CombineNumberOperands(OperatorStack[OperatorTop], r);
    --OperatorTop;
  }
  if (forms == Forms::Operand) CombineNumberOperands(OperatorStack[OperatorTop], r);
  else CombineOperands(OperatorStack[OperatorTop], r, forms == Forms::FullWithText);
  --OperatorTop;
}

// What OperandName holds after the operand is read: its own text, or the
// last operand of its last index or bracket.
const std::string& NameAfter(const TPreparedOperand& op) {
  return op.Parts.empty() ? op.Written : op.Parts.back().LastName;
}

// A call: the executor makes it at the expression's own level with the
// operator-stack base raised, as for any nested evaluation; what the
// statement around it keeps is kept. False when the expression was
// abandoned meanwhile.
bool LoadCall(const TPreparedOperand& op) {
  const TParStack* params = EvaluationParams;
  const TPreparedExpression* statementPrepared = StatementPrepared;
  const std::string* statementArgs = StatementPreparedArgs;
  const std::string* statementKeyword = StatementPreparedKeyword;
  TPreparedItems* statementItems = StatementItems;
  const int32_t statementItemsNesting = StatementItemsNesting;
  // The code the call runs starts with none of this statement's prepared
  // forms or texts.
  StatementItems = nullptr;
  StatementPrepared = nullptr;
  StatementPreparedArgs = nullptr;
  StatementPreparedKeyword = nullptr;
  const int32_t savedBase = OperatorBase;
  OperatorBase = OperatorTop;
  const bool goesOn = op.RunCall(op, *params);
  OperatorBase = savedBase;
  EvaluationParams = params;
  StatementPrepared = statementPrepared;
  StatementPreparedArgs = statementArgs;
  StatementPreparedKeyword = statementKeyword;
  StatementItems = statementItems;
  StatementItemsNesting = statementItemsNesting;
  if (goesOn && EvalResult.ValueType == VT_INT) EvalResult.Int64Value = EvalResult.IntValue;
  return goesOn;
}

// One operand of a whole-value expression with the evaluator's own steps:
// its value with every form, its sign and the type check, and OperandName
// as reading it leaves it. A plain number that is not negated leaves its
// texts unwritten: texts tells how they are to be written (None when they
// are). False when the expression was abandoned.
bool EvaluateOnItsOwn(const TPreparedExpression& content);

// A name looked up where it is read and gone since the run began: reported
// as the evaluator reports a name not declared.
void RaiseLateNotDeclared() {
  const std::string& keyword =
      StatementPreparedKeyword ? *StatementPreparedKeyword : StatementKeyword;
  if (!IsDeclarationKeyword(keyword)) RaiseError(Err::VarNotDeclared, OperandName);
}

// A simple variable named after a call, read as the evaluator reads a name:
// looked up now, in whatever type it has now. The run made sure it was
// declared before the call; the call's frame is gone again, so it mostly
// still is.
void ReadLateVariable(const TPreparedOperand& op) {
  CopyShortText(OperandName, op.Written);
  const int32_t index = FindVarRemembered(op.Key, op.Lookup);
  if (index > 0) ReadSimpleVariable(index, EvalMode::Any);
  else RaiseLateNotDeclared();
}

// Whether a member named after a call no longer names one: its variable is
// gone or no memory area now.
bool IsLateNonMember(const TPreparedOperand& op) {
  return op.LateLookup && !IsAreaMemberRefUpper(op.Text);
}

bool LoadWholeOperand(const TPreparedOperand& op, PendingTexts& texts) {
  TRPar& r = EvalResult;
  r.Clear();
  texts = PendingTexts::None;
  switch (op.Kind) {
    case PreparedOperandKind::Text:
      CopyShortText(OperandName, op.Written);
      // The escapes by the setting in force now, as the evaluator reads
      // a literal.
      if (op.Escaped && Settings.Escape > 0) ExpandEscapes(op.Text, r.Text);
      else CopyShortText(r.Text, op.Text);
      r.ValueType = VT_STRING;
      break;
    case PreparedOperandKind::TextVariable:
    case PreparedOperandKind::AreaVariable:
      if (op.LateLookup) {
        ReadLateVariable(op);
        break;
      }
      CopyShortText(OperandName, op.Written);
      ReadSimpleVariable(op.Found, EvalMode::Any);
      break;
    case PreparedOperandKind::SystemValue:
    case PreparedOperandKind::MemberValue:
      if (IsLateNonMember(op)) {
        ReadLateVariable(op);
        break;
      }
      CopyShortText(OperandName, op.Written);
      ReadByStep(op);
      break;
    case PreparedOperandKind::TextElement:
      ReadElement(op);
      CopyShortText(OperandName, NameAfter(op));
      break;
    case PreparedOperandKind::WholeBracket:
      if (!EvaluateOnItsOwn(op.Parts[0])) return false;
      break;
    case PreparedOperandKind::KeyedElement: {
      // Each subscript as the evaluator reads it on its own, its value and
      // text into the key; then the element.
      CopyShortText(OperandName, op.Written);
      TArrInfo info;
      for (const TPreparedExpression& part : op.Parts) {
        if (!EvaluateOnItsOwn(part)) return false;
        AddSubscriptValue(info);
      }
      r.Clear();
      // An element named after a call: its array as it stands now, looked
      // up after its subscripts, as the evaluator looks it up.
      const int32_t index =
          op.LateLookup ? FindElementArray(op.Key, op.Lookup, op.Kind) : op.Found;
      if (index > 0) ReadArrayElement(index, info);
      else RaiseLateNotDeclared();
      break;
    }
    case PreparedOperandKind::Call:
      if (!LoadCall(op)) return false;
      // The texts the called code may have left waiting are made here anew.
      EvalResultTextsPending = PendingTexts::None;
      if (!op.Negate && IsPlainNumberType(r.ValueType)) {
        // The number forms as normalising makes them; the texts wait.
        NormalizeNumberForms(r);
        texts = PendingTexts::Normalised;
      }
      break;
    default:
      if (op.LateLookup && (!IsMemberKind(op.Kind) || IsLateNonMember(op))) {
        ReadLateVariable(op);
        break;
      }
      LoadOperand(op, Forms::Full);
      CopyShortText(OperandName, NameAfter(op));
      if (!op.Negate) texts = PendingTexts::Normalised;
      break;
  }
  if (texts == PendingTexts::None) {
    NormalizeResultInPlace(r);
    if (op.Negate) NegateResult(r);
    if (!ResultFitsMode(r.ValueType, EvalMode::Any)) RaiseError(Err::WrongParamType, OperandName);
  }
  return true;
}

// The texts of a number that waits on the operator stack without them, as
// they would have been written when it was pushed.
void WriteEntryTexts(TOperatorEntry& e, PendingTexts kind) {
  WriteNumberTexts(e.ValueType, e.Int64Value, e.FloatValue, kind, e.Text, e.WideText);
  e.WideStale = false;
}

// One reduction step of a whole-value expression: two plain numbers are
// combined on their number forms; any other pair gets its texts first and
// is combined as the evaluator combines it. The texts of a number result
// wait.
void ReduceWhole(PendingTexts* waiting, PendingTexts& texts) {
  TOperatorEntry& l = OperatorStack[OperatorTop];
  TRPar& r = EvalResult;
  const PendingTexts leftTexts = waiting[OperatorTop - OperatorBase - 1];
  const bool numbers = leftTexts != PendingTexts::None && texts != PendingTexts::None &&
                       l.Operator->Id != OpId::Join;
  if (!numbers) {
    if (leftTexts != PendingTexts::None) WriteEntryTexts(l, leftTexts);
    if (texts != PendingTexts::None) {
      EvalResultTextsPending = texts;
      WriteResultTextsNow();
    }
    if (l.Lend || r.Lend) {
      // A lent text: the evaluator's own step, texts and all.
      ApplyOperator();
      texts = PendingTexts::None;
      return;
    }
  }
  CombineOperands(l, r, false);
  --OperatorTop;
  texts = IsTextType(r.ValueType) ? PendingTexts::None : PendingTexts::AfterOperator;
}

// EvalResult waits on the operator stack with the operator, as PushValue
// pushes it; its texts are moved rather than copied, since the next
// operand clears EvalResult first.
void PushWholeValue(const TPreparedOperator& o) {
  TOperatorEntry& e = OperatorStack[++OperatorTop];
  TRPar& r = EvalResult;
  e.FloatValue = r.FloatValue;
  e.Int64Value = r.Int64Value;
  e.ValueType = r.ValueType;
  e.Text.swap(r.Text);
  e.WideStale = r.WideStale;
  if (!e.WideStale) e.WideText.swap(r.WideText);
  e.Lend = r.Lend;
  e.Operator = o.Operation;
  e.Precedence = o.Precedence;
}

// A whole-value expression: operands pushed and combined as the text path
// does; only the texts of plain numbers wait until something needs them.
bool EvaluateWhole(const TPreparedExpression& e) {
  PendingTexts waiting[MaxOperands];
  PendingTexts texts = PendingTexts::None;
  const size_t n = e.Operands.size();
  for (size_t i = 0;; ++i) {
    if (!LoadWholeOperand(e.Operands[i], texts)) {
      // As the evaluator drops an abandoned expression.
      OperatorTop = OperatorBase;
      StatementArgs.clear();
      EvalResult.Clear();
      return false;
    }
    if (i + 1 == n) break;
    const TPreparedOperator& o = e.Operators[i];
    while (OperatorTop > OperatorBase && OperatorStack[OperatorTop].Precedence >= o.Precedence)
      ReduceWhole(waiting, texts);
    // The room was made sure of before.
    if (texts == PendingTexts::None) PushWholeValue(o);
    else PushNumberResult(o.Operation, o.Precedence);
    waiting[OperatorTop - OperatorBase - 1] = texts;
  }
  while (OperatorTop > OperatorBase) ReduceWhole(waiting, texts);
  EvalResultTextsPending = texts;
  // A call's value keeps the delimiter the call left.
  if (!e.EndsInCall) EvalResult.Delimiter = e.LastDelimiter;
  return true;
}

// The content of a bracket of whole values or a hash subscript, evaluated
// as the evaluator evaluates it on its own: one level deeper, with the
// operator-stack base raised, its texts written. False when the expression
// was abandoned meanwhile.
bool EvaluateOnItsOwn(const TPreparedExpression& content) {
  const int32_t savedBase = OperatorBase;
  OperatorBase = OperatorTop;
  bool goesOn;
  {
    const TEvalLevel level;
    goesOn = EvaluateWhole(content);
  }
  OperatorBase = savedBase;
  if (goesOn) WritePendingResultTexts();
  return goesOn;
}

// Whether the expression can run now: the room it needs, its names found.
bool ReadyToEvaluate(const TPreparedExpression& e) {
  if (!e.Usable) return false;
  // The text path would reduce entries of the enclosing expression, or fill
  // the operator stack: it runs then.
  if (OperatorTop != OperatorBase || OperatorTop + e.StackNeed > OperatorStackSize) return false;
  return Resolve(e) && EnterPreparedEvaluation(e.Depth);
}

void EvaluateTop(const TPreparedExpression& e, const TParStack& params) {
  EvaluationParams = &params;
  EvalResult.Clear();
  if (e.General) {
    // At the level the evaluator's own evaluation of the text would run:
    // calls made from here, and lends of string variables, see that level.
    // Numbers alone depend on no level.
    const TEvalLevel level;
    EvaluateWhole(e);
    return;
  }
  // The texts of the value wait until something may read them; a negated
  // single operand keeps its own text, written now.
  if (e.Operands.size() == 1 && e.Operands[0].Negate) {
    Evaluate(e, Forms::FullWithText);
  } else {
    Evaluate(e, Forms::Full);
    EvalResultTextsPending =
        e.Operands.size() == 1 ? PendingTexts::Normalised : PendingTexts::AfterOperator;
  }
  EvalResult.Delimiter = e.LastDelimiter;
  if (!SameText(OperandName, e.LastName)) CopyShortText(OperandName, e.LastName);
}

// Whether the expression reads nothing but numbers and simple variables
// with operators that raise no error: evaluating it changes nothing a
// program can see once the text path has run the statement again.
bool IsQuiet(const TPreparedExpression& e) { return !e.ReadsElements && !e.MayRaise; }

}  // namespace

bool PrepareSubscripts(TPreparedOperand& op, const std::string& written,
                       const TExpressionSyntax& syntax) {
  const size_t open = written.find('[');
  if (open == std::string::npos || written.size() < open + 2) return false;
  std::string subscripts(written, open + 1, written.size() - open - 2);
  if (syntax.Blanks) TrimInPlace(subscripts);
  // A final "," is followed by an empty subscript the text path reports.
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

bool EvalPreparedSubscripts(const TPreparedOperand& op, const TParStack& params,
                            std::string& name, TArrInfo& info) {
  for (const TPreparedExpression& part : op.Parts)
    if (!ReadyToEvaluate(part) || !EnterPreparedEvaluation(part.Depth + 1)) return false;
  const char delimiter = EvalResult.Delimiter;
  ResetArrayInfo(info);
  const TParStack* const outer = EvaluationParams;
  EvaluationParams = &params;
  for (const TPreparedExpression& part : op.Parts) {
    if (!EvaluateOnItsOwn(part)) {
      // As the text path's abandoned evaluation: nothing more is read.
      EvalResult.Clear();
      AddSubscriptValue(info);
      break;
    }
    AddSubscriptValue(info);
  }
  EvaluationParams = outer;
  EvalResult.Delimiter = delimiter;
  // Cut back to the array's name as ParseIndex cuts it.
  name.resize(name.find('['));
  if (ExecutorSyntax->Blanks) TrimInPlace(name);
  return true;
}

bool EvalPreparedIndexes(const TPreparedOperand& op, const TParStack& params, TArrInfo& info) {
  for (const TPreparedExpression& part : op.Parts)
    if (!ReadyToEvaluate(part) || !EnterPreparedEvaluation(part.Depth + 1)) return false;
  const char delimiter = EvalResult.Delimiter;
  ResetArrayInfo(info);
  const TParStack* const outer = EvaluationParams;
  for (const TPreparedExpression& part : op.Parts) {
    EvaluationParams = &params;
    if (part.General) {
      if (!EvaluateOnItsOwn(part)) {
        EvalResult.Clear();
        AddSubscriptValue(info);
        break;
      }
      AddSubscriptValue(info);
      continue;
    }
    // A number, as evaluating the rest of a statement leaves it.
    EvaluateTop(part, params);
    const int32_t n = ++info.IndexCount;
    if (n == 1) info.Index1 = EvalResult.IntValue;
    else if (n == 2) info.Index2 = EvalResult.IntValue;
    else if (n == 3) info.Index3 = EvalResult.IntValue;
  }
  EvaluationParams = outer;
  EvalResult.Delimiter = delimiter;
  return true;
}

const TPreparedOperand* MemberSubscripts = nullptr;

bool EvalMemberSubscripts(const TParStack& params, std::string& name, TArrInfo& info) {
  if (const TSubscriptsRead* read = MemberSubscriptsRead) {
    MemberSubscriptsRead = nullptr;
    TakeSubscriptsRead(*read, name, info);
    return true;
  }
  const TPreparedOperand* op = MemberSubscripts;
  if (!op) return false;
  // One reading: what the subscripts' evaluation reads in turn is its own.
  MemberSubscripts = nullptr;
  // The subscripts are those of the reference's element.
  const size_t object = op->Text.find("].") + 1;
  if (name.size() != object || op->Text.compare(0, object, name) != 0) return false;
  return EvalPreparedSubscripts(*op, params, name, info);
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
  if (ReadExpression(e, rest, TermRest, syntax, 0)) ListNames(e);
  else e = TPreparedExpression{};
}

size_t PrepareListItem(TPreparedExpression& e, const std::string& text,
                       const TExpressionSyntax& syntax, char stop) {
  e = TPreparedExpression{};
  std::string rest = text;
  if (!ReadExpression(e, rest, stop, syntax, 0)) {
    e = TPreparedExpression{};
    return 0;
  }
  ListNames(e);
  return text.size() - rest.size();
}

void PrepareLet(TPreparedLet& let, const std::string& args, size_t equals,
                const TExpressionSyntax& syntax) {
  let = TPreparedLet{};
  if (equals == std::string::npos) return;
  std::string target(args, 0, equals);
  if (syntax.Blanks) TrimInPlace(target);
  if (target.empty()) return;
  if (target.back() == ']') {
    TPreparedOperand element;
    element.Written = target;
    if (!PrepareOperand(element, syntax, 0) || element.Kind != PreparedOperandKind::Element)
      return;
    for (const TPreparedExpression& index : element.Parts)
      if (!IsQuiet(index)) return;
    let.IsElement = true;
    let.Key = element.Key;
    let.Indexes = std::move(element.Parts);
    for (TPreparedExpression& index : let.Indexes) ListNames(index);
  } else if (PrepareMemberTarget(let.Member, target)) {
    let.IsMember = true;
  } else if (PrepareElementMemberTarget(let.ElementMember, target, syntax)) {
    let.IsElementMember = true;
  } else {
    let.IsText = IsTextName(target);
    if (!let.IsText && !IsNumberName(target)) return;
    let.Key = target;
    UpcaseVarName(let.Key);
    ScrambleText(let.Key, NameScrambleKey);
  }
  PrepareExpression(let.Value, args.substr(equals + 1), syntax);
  let.Usable = let.Value.Usable;
  if (let.IsMember || let.IsElementMember) {
    let.ValueText = args.substr(equals + 1);
    if (syntax.Blanks) TrimInPlace(let.ValueText);
  }
}

bool EvalPreparedExpression(const TPreparedExpression& e, const TParStack& params) {
  if (!ReadyToEvaluate(e)) return false;
  EvaluateTop(e, params);
  return true;
}

bool EvalPreparedArgument(const TPreparedOperand& call, size_t& next, const TParStack& params,
                          char terminator, int mode, bool numberWanted) {
  const size_t count = call.Arguments.size();
  const std::string& list = call.ArgumentList;
  // The argument StatementArgs begins with; where blanks may stand, the
  // evaluator reads past them before it (a handler that skips an argument
  // leaves them).
  size_t blanks = 0;
  if (ExecutorSyntax->Blanks)
    while (blanks < StatementArgs.size() && static_cast<unsigned char>(StatementArgs[blanks]) <= ' ')
      ++blanks;
  const size_t length = StatementArgs.size() - blanks;
  if (length > list.size()) return false;
  const size_t start = list.size() - length;
  size_t i = next;
  while (i < count && call.ArgumentStarts[i] < start) ++i;
  if (i >= count || call.ArgumentStarts[i] != start ||
      !SameShortBytes(StatementArgs.data() + blanks, list.data() + start, length))
    return false;
  const bool last = i + 1 == count;
  if (terminator != (last ? ')' : ',')) return false;
  const TPreparedExpression& argument = call.Arguments[i];
  if (mode == EvalMode::RawString && argument.HasEscapes) return false;
  const bool anyValue = mode == EvalMode::Any;
  if (!anyValue && (!IsSingleOperand(argument) ||
                    (mode != EvalMode::String && mode != EvalMode::RawString)))
    return false;
  if (!EvalPreparedExpression(argument, params)) return false;
  next = i + 1;
  if (!numberWanted) WritePendingResultTexts();
  if (!anyValue && !ResultFitsMode(EvalResult.ValueType, EvalMode::String))
    RaiseError(Err::WrongParamType, OperandName);
  // The terminator is taken off with the argument; the last one's ")" was
  // never in the text.
  if (last) {
    StatementArgs.clear();
    if (!argument.EndsInCall) EvalResult.Delimiter = ')';
  } else {
    const size_t after = call.ArgumentStarts[i + 1];
    CopyShortText(StatementArgs, call.ArgumentList.data() + after, call.ArgumentList.size() - after);
    EvalResult.Delimiter = ',';
  }
  return true;
}

bool PreparedExpressionReady(const TPreparedExpression& e) { return ReadyToEvaluate(e); }

bool IsSingleOperand(const TPreparedExpression& e) {
  return e.Operands.size() == 1 && e.Operands[0].Kind != PreparedOperandKind::Bracket &&
         e.Operands[0].Kind != PreparedOperandKind::WholeBracket;
}

void EvalReadyExpression(const TPreparedExpression& e, const TParStack& params) {
  EvaluateTop(e, params);
}

namespace {

// A string variable gets the value as the text path assigns a single list
// item: a value that begins with the variable's own long text only appends
// to it.
void AssignTextValue(const TPreparedLet& let, int32_t index, const TParStack& params) {
  StatementHandled = true;
  TStringAppendScope append(VarTable[size_t(index)].Cell->Str);
  LastItemFlag = 0;
  EvaluateTop(let.Value, params);
  // As a list item that ends the text leaves them.
  LastItemFlag = 1;
  char& delimiter = EvalResult.Delimiter;
  if (delimiter != ',' && delimiter != ';') delimiter = ' ';
  StatementArgs.clear();
  append.Disarm();
  // The evaluation may have run code that added variables: the table is
  // read anew.
  TValueCell* cell = VarTable[size_t(index)].Cell;
  if (!cell || append.StoreAppended(cell->Str)) return;
  BeforeStringVariableWrite(cell->Str);
  WritePendingResultTexts();
  cell->Str.Assign(EvalResult.Text);
}

}  // namespace

bool RunPreparedLet(const TPreparedLet& let, const TParStack& params) {
  if (!let.Usable) return false;
  if (let.IsMember) return RunPreparedMemberLet(let.Member, let.Value, let.ValueText, params);
  if (let.IsElementMember)
    return RunPreparedElementMemberLet(let.ElementMember, let.Value, let.ValueText, params);
  if (let.IsText) {
    const int32_t index = FindVarRemembered(let.Key, let.Lookup);
    if (index == 0) return false;
    const TVar& var = VarTable[size_t(index)];
    if (var.TypeChar != TypeChar::String || !var.Cell || !ReadyToEvaluate(let.Value)) return false;
    AssignTextValue(let, index, params);
    return true;
  }
  if (!let.IsElement) {
    const int32_t index = FindVarRemembered(let.Key, let.Lookup);
    if (index == 0) return false;
    const char type = VarTable[size_t(index)].TypeChar;
    if (!IsNumberTypeChar(type) || !ReadyToEvaluate(let.Value)) return false;
    EvaluateTop(let.Value, params);
    // As the text path leaves them: the statement taken, its text used up.
    StatementHandled = true;
    StatementArgs.clear();
    StoreResult(index, type);
    return true;
  }
  // An element: its position first, from indexes that change nothing, so
  // that a position the text path refuses is left to it to report.
  const int32_t array = FindNumberArray(let.Key, let.Lookup);
  if (array == 0) return false;
  if (!ReadyToEvaluate(let.Value)) return false;
  for (const TPreparedExpression& index : let.Indexes)
    if (!Resolve(index) || !EnterPreparedEvaluation(index.Depth + 1)) return false;
  // The text path keeps the delimiter it finds through its subscripts.
  const char delimiter = EvalResult.Delimiter;
  TArrInfo info;
  EvaluationParams = &params;
  for (const TPreparedExpression& index : let.Indexes) {
    EvalResult.Clear();
    Evaluate(index, Forms::Operand);
    AddIndex(info);
  }
  int32_t error = 0;
  const int64_t pos = ElementPositionOf(ArrayTable[size_t(array)], info, error);
  if (pos < 0) {
    EvalResult.Delimiter = delimiter;
    return false;
  }
  EvaluateTop(let.Value, params);
  StatementHandled = true;
  StatementArgs.clear();
  if (!StoreNumberElement(ArrayTable[size_t(array)], pos)) StoreElementValue(array, pos);
  return true;
}

void TakeStatementTexts() {
  if (StatementPreparedArgs) StatementArgs.assign(*StatementPreparedArgs);
  if (StatementPreparedKeyword) StatementKeyword.assign(*StatementPreparedKeyword);
  StatementPreparedArgs = nullptr;
  StatementPreparedKeyword = nullptr;
}

bool EvalStatementCondition(const TParStack& params) {
  EvalStatementValue(params);
  return EvalResult.IntValue != 0;
}

void EvalStatementValue(const TParStack& params) {
  // Taken at once: the statement may run others before it is done.
  const TPreparedExpression* prepared = StatementPrepared;
  StatementPrepared = nullptr;
  if (prepared && EvalPreparedExpression(*prepared, params)) {
    StatementArgs.clear();
  } else {
    TakeStatementTexts();
    EvalParam(params, TermRest, EvalMode::Any);
  }
}
