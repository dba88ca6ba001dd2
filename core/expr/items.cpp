// Prepared list items: see core/expr/items.h.
#include "core/expr/items.h"

#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/engine.h"
#include "core/expr/scratch.h"
#include "core/message_table.h"
#include "core/short_text_copy.h"
#include "core/statement_state.h"
#include "core/values.h"

TPreparedItems* StatementItems = nullptr;
int32_t StatementItemsNesting = 0;

void TPreparedItems::Reset(const std::string& list, const TExpressionSyntax& syntax) {
  Syntax = &syntax;
  List = list;
  Items.clear();
  Targets.clear();
}

namespace {

// The item beginning at start read for terminator t, read now when it is
// new.
const TPreparedItem& ItemAt(TPreparedItems& items, size_t start, char t) {
  for (const std::unique_ptr<TPreparedItem>& item : items.Items)
    if (item->Start == start && item->Terminator == t) return *item;
  auto item = std::make_unique<TPreparedItem>();
  item->Start = start;
  item->Terminator = t;
  item->Length = PrepareListItem(item->Expression, items.List.substr(start), *items.Syntax, t);
  items.Items.push_back(std::move(item));
  return *items.Items.back();
}

bool IsStringLiteral(const TPreparedOperand& op) { return op.Kind == PreparedOperandKind::Text; }

// Whether the last operand is read from the text as a plain operand: no
// call, parameter function or bracket, nor an argument found missing or "()".
bool EndsInPlainOperand(const TPreparedExpression& e) {
  const TPreparedOperand& last = e.Operands.back();
  switch (last.Kind) {
    case PreparedOperandKind::TextOperand: return !last.TextCall && last.Written[0] != '(';
    case PreparedOperandKind::Nothing: return !last.MissingArgument && !last.DropsRest;
    case PreparedOperandKind::Call:
    case PreparedOperandKind::ParamSlot:
    case PreparedOperandKind::Bracket:
    case PreparedOperandKind::WholeBracket: return false;
    default: return true;
  }
}

// Names a statement may hand ParseIndex: a handler that builds names as it
// runs does not fill the list.
constexpr size_t MaxTargets = 4;

// The prepared subscripts of the name, read now when it is new; null when
// there is no room for more.
const TPreparedTarget* TargetNamed(TPreparedItems& items, const std::string& name) {
  for (const std::unique_ptr<TPreparedTarget>& target : items.Targets)
    if (target->Name == name) return target.get();
  if (items.Targets.size() == MaxTargets) return nullptr;
  auto target = std::make_unique<TPreparedTarget>();
  target->Name = name;
  target->Usable = PrepareSubscripts(target->Subscripts, name, *items.Syntax);
  items.Targets.push_back(std::move(target));
  return items.Targets.back().get();
}

}  // namespace

namespace {

// Whether a statement's item can stand for EvalParam(params, t, mode): the
// terminators of a list item, each of which also ends it at a "," or ";"
// at the top level (a terminator with a character of its own, IsItemStop,
// ends it there too, as ")" ends an argument), and one operand.
bool ItemShapeFits(char t) {
  return t == TermRest || t == TermListItem || t == ',' || t == ')' || t == TermOneOperand ||
         IsItemStop(t);
}

// Whether the last operand leaves the value's delimiter as the run left it:
// a call, an argument found missing, "()".
bool EndsLeavingDelimiter(const TPreparedExpression& e) {
  const TPreparedOperand& last = e.Operands.back();
  return e.EndsInCall ||
         (last.Kind == PreparedOperandKind::Nothing && (last.MissingArgument || last.DropsRest));
}

// StatementArgs from the text after an item, where blanks may stand trimmed;
// a lone ")" or "()" (the end of an argument list) dropped.
void TakeTextAfter(const std::string& list, size_t from, const TExpressionSyntax& syntax) {
  CopyShortText(StatementArgs, list.data() + from, list.size() - from);
  if (syntax.Blanks) TrimInPlace(StatementArgs);
  if (StatementArgs == ")" || StatementArgs == "()") StatementArgs.clear();
}

// After one operand (TermOneOperand): a plain operand takes the character
// after it as the delimiter; then a "," or ";" is taken as the delimiter.
void TakeOneOperandRest(const TPreparedExpression& e, const std::string& list, size_t end,
                        const TExpressionSyntax& syntax) {
  size_t from = SkipBlanksIfBlanks(list, end);
  if (EndsInPlainOperand(e) && from < list.size()) EvalResult.Delimiter = list[from++];
  from = SkipBlanksIfBlanks(list, from);
  if (from < list.size() && (list[from] == ',' || list[from] == ';')) {
    EvalResult.Delimiter = list[from++];
  }
  TakeTextAfter(list, from, syntax);
}

// Runs the item e, read from list at start up to its separator (length
// characters), as EvalParam(params, t, mode) would from StatementArgs, the
// tail of list from start: EvalResult, its delimiter, StatementArgs after
// the separator, LastItemFlag and OperandName. False, having done nothing,
// when the form cannot run now (a name not found, too little room: see
// ReadyToEvaluate); a form read shallow always runs. With textsMayWait a
// number's texts are left waiting (EvalResultTextsPending).
bool RunItem(const TPreparedExpression& e, const std::string& list, size_t start, size_t length,
             const TExpressionSyntax& syntax, const TParStack& params, char t, int mode,
             bool& literal, bool textsMayWait) {
  if (!e.Usable) return false;
  const size_t end = start + length;
  const bool atEnd = end >= list.size();
  // A text expected: each operand is checked as it is read.
  bool abandoned = false;
  if (e.PushesChecked) EvalShallowExpression(e, params, mode, &abandoned);
  else if (!EvalPreparedExpressionInMode(e, params, mode, &abandoned)) return false;
  // An abandoned evaluation has dropped its value and its text.
  if (abandoned) {
    literal = false;
    return true;
  }
  if (!textsMayWait) WritePendingResultTexts();
  literal = IsStringLiteral(syntax.LiteralOfLast ? e.Operands.back() : e.Operands.front());
  if (t == TermOneOperand) {
    TakeOneOperandRest(e, list, end, syntax);
    return true;
  }
  if (atEnd || e.EndsBeforeText) {
    // What follows an item that ends before a text is left as it stands,
    // for the statement to read.
    if (atEnd) StatementArgs.clear();
    else TakeTextAfter(list, end, syntax);
    // The end of an argument list: its ")" is the delimiter, unless the last
    // operand left its own. A "," or stop character that does not follow is
    // the delimiter of a plain last operand all the same.
    if (t == ')' && !EndsLeavingDelimiter(e)) EvalResult.Delimiter = ')';
    if ((t == ',' || IsItemStop(t)) && EndsInPlainOperand(e)) EvalResult.Delimiter = t;
    if (StatementArgs.empty() && t == TermListItem) {
      LastItemFlag = 1;
      char& d = EvalResult.Delimiter;
      if (atEnd && d != ',' && d != ';') d = ' ';
    }
    return true;
  }
  // The separator is the delimiter and is taken off with the item; a plain
  // operand that ends its list at ")" also takes a "," or ";" after it.
  size_t from = end + 1;
  EvalResult.Delimiter = list[end];
  if (t == ')' && list[end] == ')' && EndsInPlainOperand(e)) {
    const size_t after = SkipBlanksIfBlanks(list, from);
    if (after < list.size() && (list[after] == ',' || list[after] == ';')) {
      EvalResult.Delimiter = list[after];
      from = after + 1;
    }
  }
  TakeTextAfter(list, from, syntax);
  if (StatementArgs.empty() && t == TermListItem) LastItemFlag = 1;
  return true;
}

// Expressions read off StatementArgs, kept by their text. Evaluations nest
// (a call in one evaluates its arguments, and may run a procedure that
// evaluates more): each takes the next set of a stack and gives it back when
// it is done, so that a form is never read again while it runs. A set keeps
// its last few readings: a handler that evaluates the same texts again, as
// a loop does, reads them once.
struct TReadForm {
  std::string Text;
  const TExpressionSyntax* Syntax = nullptr;
  char Terminator = 0;
  bool Shallow = false;
  size_t Length = 0;
  TPreparedExpression Expression;
};
struct TReadForms {
  static constexpr size_t Count = 8;
  TReadForm Forms[Count];
  size_t Next = 0;
};
std::vector<std::unique_ptr<TReadForms>> ScratchForms;
size_t ScratchFormsInUse = 0;

struct TReadFormsUse {
  TReadFormsUse() {
    if (ScratchForms.size() == ScratchFormsInUse)
      ScratchForms.push_back(std::make_unique<TReadForms>());
    forms = ScratchForms[ScratchFormsInUse++].get();
  }
  ~TReadFormsUse() { --ScratchFormsInUse; }
  TReadForms* forms;
};

// The form of StatementArgs read for terminator t: one kept from before
// when forms are kept, else read now. Names not declared now, or not of the
// type read, are each read where they stand, and reported there.
TReadForm& ReadForm(TReadForms& forms, const TExpressionSyntax& syntax, char t, bool shallow) {
  TReadForm* kept = nullptr;
  if (PreparedFormsEnabled()) {
    for (TReadForm& f : forms.Forms)
      if (f.Syntax == &syntax && f.Terminator == t && f.Shallow == shallow &&
          f.Text == StatementArgs) {
        kept = &f;
        break;
      }
  }
  if (!kept) {
    kept = &forms.Forms[forms.Next];
    forms.Next = (forms.Next + 1) % TReadForms::Count;
    kept->Text = StatementArgs;
    kept->Syntax = &syntax;
    kept->Terminator = t;
    kept->Shallow = shallow;
    kept->Length = PrepareListItem(kept->Expression, kept->Text, syntax, t, shallow);
  }
  TPreparedExpression& e = kept->Expression;
  if (e.Usable && !PreparedEngine::Resolve(e) && !PreparedEngine::ReadNamesWhereTheyStand(e, syntax))
    e.Usable = false;
  return *kept;
}

}  // namespace

ItemRun EvalStatementItem(const TParStack& params, char t, int mode, bool& literal,
                          bool textsMayWait) {
  TPreparedItems* items = StatementItems;
  if (!items || EvalNesting != StatementItemsNesting) return ItemRun::NoItem;
  if (!ItemShapeFits(t)) return ItemRun::Refused;
  const std::string& list = items->List;
  const size_t rest = StatementArgs.size();
  if (rest == 0 || rest > list.size()) return ItemRun::NoItem;
  const size_t start = list.size() - rest;
  if (!IsTailOf(StatementArgs, list, start)) return ItemRun::NoItem;
  // A text that begins with its own stop character is a missing argument
  // to the interpreter's text path and a sign to the runtime's: both read
  // it themselves.
  const bool ownStop = IsItemStop(t);
  if (ownStop && StatementArgs[0] == t) return ItemRun::Refused;
  const TPreparedItem& item = ItemAt(*items, start, t);
  return RunItem(item.Expression, list, start, item.Length, *items->Syntax, params, t, mode,
                 literal, textsMayWait)
             ? ItemRun::Ran
             : ItemRun::Refused;
}

bool EvalReadItem(const TParStack& params, char t, int mode, bool& literal, bool textsMayWait) {
  if (StatementArgs.empty()) return false;
  // A text that begins with its terminator (after blanks, where they may
  // stand) is a missing argument, which EvalParam reports itself.
  if (t != TermListItem) {
    const size_t first = SkipBlanksIfBlanks(StatementArgs);
    if (first < StatementArgs.size() && StatementArgs[first] == t) return false;
  }
  const TReadFormsUse use;
  const TExpressionSyntax& syntax = *ExecutorSyntax;
  const TReadForm& f = ReadForm(*use.forms, syntax, t, false);
  return RunItem(f.Expression, f.Text, 0, f.Length, syntax, params, t, mode, literal, textsMayWait);
}

bool EvalShallowItem(const TParStack& params, char t, int mode, bool textsMayWait) {
  const TReadFormsUse use;
  const TExpressionSyntax& syntax = *ExecutorSyntax;
  const TReadForm& f = ReadForm(*use.forms, syntax, t, true);
  bool literal = false;
  RunItem(f.Expression, f.Text, 0, f.Length, syntax, params, t, mode, literal, textsMayWait);
  return literal;
}

bool EvalStatementSubscripts(const TParStack& params, std::string& name, TArrInfo& info) {
  TPreparedItems* items = StatementItems;
  if (!items || EvalNesting != StatementItemsNesting) return false;
  // Only a form read in the spelling the evaluator reads stands for it.
  if (items->Syntax != ExecutorSyntax) return false;
  const TPreparedTarget* target = TargetNamed(*items, name);
  return target && target->Usable &&
         EvalPreparedSubscripts(target->Subscripts, params, name, info);
}
