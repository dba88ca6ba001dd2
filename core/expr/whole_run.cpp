// Running a prepared expression of whole values: texts, string variables,
// elements of string and hash arrays, calls, system variables and members,
// each operand with its sign, its texts and its type check, combined by
// precedence on the operator stack; only the texts of plain numbers wait
// until something needs them.
#include "core/arrays.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/compared_join.h"
#include "core/expr/engine.h"
#include "core/expr/entry_points.h"
#include "core/expr/form.h"
#include "core/expr/items.h"
#include "core/expr/operand_read.h"
#include "core/expr/text_operand.h"
#include "core/message_table.h"
#include "core/number_operand.h"
#include "core/operators.h"
#include "core/settings.h"
#include "core/short_text_copy.h"
#include "core/statement_state.h"
#include "core/value_text.h"
#include "core/string_escapes.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "core/variables.h"

using namespace PreparedEngine;

namespace {

// OperandName after the operand is read: its own text, or the last operand
// of its last index or bracket.
void NameAfter(const TPreparedOperand& op) {
  OperandName.Keep(op.Parts.empty() ? KeptWritten(op) : KeptLastName(op.Parts.back()));
}

// A call: the executor makes it at the expression's own level with the
// operator-stack base raised, as for any nested evaluation; what the
// statement around it keeps is kept. False when the expression was
// abandoned meanwhile.
bool LoadCall(const TPreparedOperand& op) {
  const TParStack* params = EvaluationParams;
  bool goesOn;
  {
    // The code the call runs starts with none of this statement's prepared
    // forms, texts or items; they are back when the call is over.
    const TStatementItemsSave items;
    const TStatementFormsAside forms;
    StatementItems = nullptr;
    const int32_t savedBase = OperatorBase;
    OperatorBase = OperatorTop;
    goesOn = op.RunCall(op, *params);
    OperatorBase = savedBase;
  }
  EvaluationParams = params;
  if (goesOn && EvalResult.ValueType == VT_INT) EvalResult.Int64Value = EvalResult.IntValue;
  return goesOn;
}

// A name looked up where it is read and gone since the run began: error
// VarNotDeclared, unless the statement declares names.
void RaiseLateNotDeclared() {
  if (!ExecutorSyntax->InDeclaration()) RaiseError(Err::VarNotDeclared, OperandName);
}

// A simple variable named after a call, read by its name where it stands:
// looked up now, in whatever type it has now. The run made sure it was
// declared before the call; the call's frame is gone again, so it mostly
// still is.
void ReadLateVariable(const TPreparedOperand& op, int mode) {
  OperandName.Keep(KeptWritten(op));
  const int32_t index = FindVarRemembered(op.Key, op.Lookup);
  if (index > 0) ReadSimpleVariable(index, mode);
  else RaiseLateNotDeclared();
}

// Whether a member named after a call no longer names one: its variable is
// gone or no memory area now.
bool IsLateNonMember(const TPreparedOperand& op) {
  return op.LateLookup && !IsAreaMemberRefUpper(op.Text);
}

// The operand's value into EvalResult with its sign and type check, mode
// the type expected of it; texts tells whether the texts of a number wait.
bool LoadWholeOperand(const TPreparedOperand& op, PendingTexts& texts, int mode) {
  for (uint32_t i = 0; i < op.StraysBefore; ++i) RaiseError(Err::BadOperator, "");
  TRPar& r = EvalResult;
  r.Clear();
  texts = PendingTexts::None;
  const bool bracket =
      op.Kind == PreparedOperandKind::Bracket || op.Kind == PreparedOperandKind::WholeBracket;
  if (bracket && mode != EvalMode::Any) {
    // A type expected: the bracket's own operands are checked too.
    if (!EvaluateOnItsOwn(op.Parts[0], mode)) return false;
  } else switch (op.Kind) {
    case PreparedOperandKind::Text:
      OperandName.Keep(KeptWritten(op));
      // The escapes expanded by the setting in force now; a raw text keeps
      // them, a doubled backslash made single.
      if (!op.Escaped || Settings.Escape <= 0) CopyShortText(r.Text, op.Text);
      else if (mode == EvalMode::RawString) r.Text = ReplaceAll(op.Text, "\\\\", "\\");
      else ExpandEscapes(op.Text, r.Text);
      r.ValueType = VT_STRING;
      break;
    case PreparedOperandKind::TextVariable:
    case PreparedOperandKind::AreaVariable:
      if (op.LateLookup) {
        ReadLateVariable(op, mode);
        break;
      }
      OperandName.Keep(KeptWritten(op));
      ReadSimpleVariable(op.Found, EvalMode::Any);
      break;
    case PreparedOperandKind::SystemValue:
    case PreparedOperandKind::MemberValue:
      if (IsLateNonMember(op)) {
        ReadLateVariable(op, mode);
        break;
      }
      OperandName.Keep(KeptWritten(op));
      ReadByStep(op, mode);
      break;
    case PreparedOperandKind::TextElement:
      ReadElement(op);
      NameAfter(op);
      break;
    case PreparedOperandKind::WholeBracket:
      if (!EvaluateOnItsOwn(op.Parts[0])) return false;
      break;
    case PreparedOperandKind::TextOperand:
      ReadOperandFromText(*EvaluationParams, op.Written, mode);
      if (EvaluationAbandoned()) return false;
      break;
    case PreparedOperandKind::Nothing:
      // A missing argument has no value and is not checked; an empty
      // operand ("()" too) has none and is.
      if (op.MissingArgument) {
        RaiseError(Err::TooFewParams, "");
        return true;
      }
      if (!op.DropsRest) OperandName.clear();
      break;
    case PreparedOperandKind::WholeArray: {
      OperandName.Keep(KeptWritten(op));
      const int32_t index = FindArrayNewest(op.Key);
      if (index > 0) {
        r.IntValue = index;
        r.ValueType = VT_WHOLEARRAY;
      } else {
        RaiseLateNotDeclared();
      }
      break;
    }
    case PreparedOperandKind::KeyedElement: {
      // Each subscript as the evaluator reads it on its own, its value and
      // text into the key; then the element.
      OperandName.Keep(KeptWritten(op));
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
        ReadLateVariable(op, mode);
        break;
      }
      if (mode == EvalMode::Reference && op.Kind == PreparedOperandKind::Variable) {
        // A reference is the variable's cell address.
        OperandName.Keep(KeptWritten(op));
        ReadSimpleVariable(op.Found, mode);
        break;
      }
      LoadOperand(op, Forms::Full);
      NameAfter(op);
      if (!op.Negate) texts = PendingTexts::Normalised;
      break;
  }
  // A number that must be a text is reported now, its texts written.
  if (mode != EvalMode::Any && texts != PendingTexts::None) {
    EvalResultTextsPending = texts;
    WriteResultTextsNow();
    texts = PendingTexts::None;
    if (op.Negate) NegateResult(r);
    if (!ResultFitsMode(r.ValueType, mode)) RaiseError(Err::WrongParamType, OperandName);
  } else if (texts == PendingTexts::None) {
    NormalizeResultInPlace(r);
    if (op.Negate) NegateResult(r);
    if (!ResultFitsMode(r.ValueType, mode)) RaiseError(Err::WrongParamType, OperandName);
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
// is combined with them, a join kept as its pieces compared where they
// stand. The texts of a number result wait. Without the shortcuts every
// pair is combined by the operator's full step.
void ReduceWhole(PendingTexts* waiting, PendingTexts& texts, bool shortcuts, TComparedJoin& join) {
  TOperatorEntry& l = OperatorStack[OperatorTop];
  TRPar& r = EvalResult;
  const PendingTexts leftTexts = waiting[OperatorTop - OperatorBase - 1];
  const bool numbers = leftTexts != PendingTexts::None && texts != PendingTexts::None &&
                       l.Operator->Id != OpId::Join && shortcuts;
  if (!numbers) {
    if (leftTexts != PendingTexts::None) WriteEntryTexts(l, leftTexts);
    if (texts != PendingTexts::None) {
      EvalResultTextsPending = texts;
      WriteResultTextsNow();
    }
    if (join.Reduce()) {
      texts = PendingTexts::None;
      return;
    }
    if (l.Head || r.Head || !shortcuts) {
      // A shared text, or the general path: the operator's full step, texts
      // and all.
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
// operand clears EvalResult first. pinnedInPlace: it is an operand read in
// place where its address was taken, as nothing after it runs code (see
// HoldAside).
void PushWholeValue(const TPreparedOperator& o, bool pinnedInPlace) {
  TOperatorEntry& e = OperatorStack[++OperatorTop];
  if (OperatorTop > OperatorTextPeak) OperatorTextPeak = OperatorTop;
  TRPar& r = EvalResult;
  HoldAside(r, pinnedInPlace);
  e.FloatValue = r.FloatValue;
  e.Int64Value = r.Int64Value;
  e.ValueType = r.ValueType;
  e.Text.swap(r.Text);
  e.WideStale = r.WideStale;
  if (!e.WideStale) e.WideText.swap(r.WideText);
  e.Head = std::move(r.Head);
  e.Operator = o.Operation;
  e.Precedence = o.Precedence;
}

}  // namespace

namespace PreparedEngine {

// A whole-value expression: each operand read, then pushed with the
// operator after it once the entries of at least its precedence are
// reduced; only the texts of plain numbers wait until something needs them.
bool EvaluateWhole(const TPreparedExpression& e, int mode) {
  if (RunPlainTexts(e, mode)) return true;
  PendingTexts waiting[MaxWaiting];
  PendingTexts texts = PendingTexts::None;
  TComparedJoin join;
  const size_t n = e.Operands.size();
  for (size_t i = 0;; ++i) {
    const TPreparedOperand& op = e.Operands[i];
    bool goesOn;
    {
      // An operand a comparison reads where it stands (ReadShared), also
      // where its address was taken when nothing after it runs code
      // (PinnedInPlace): then it is used before anything could write it.
      TSharedReadScope compared(op.Marks.ReadShared, op.Marks.PinnedInPlace, true);
      goesOn = LoadWholeOperand(op, texts, mode);
      if (op.Marks.PinnedInPlace) compared.PinnedTextUsed();
    }
    // Only the first operand is read raw.
    if (mode == EvalMode::RawString) mode = EvalMode::String;
    if (!goesOn) {
      // An abandoned expression drops its waiting operators and its text.
      OperatorTop = OperatorBase;
      StatementArgs.clear();
      EvalResult.Clear();
      return false;
    }
    if (i + 1 == n) break;
    const TPreparedOperator& o = e.Operators[i];
    // A piece of a join on the left of a comparison joins its pieces.
    if (op.Marks.JoinedInPlace && join.Take(op, texts, o)) continue;
    while (OperatorTop > OperatorBase && OperatorStack[OperatorTop].Precedence >= o.Precedence)
      ReduceWhole(waiting, texts, e.Marks.TakesShortcuts, join);
    // The room was made sure of before, unless each push checks it: a full
    // stack abandons the expression.
    if (e.PushesChecked && OperatorTop >= OperatorStackSize) {
      RaiseError(Err::NestingTooDeep, "");
      AbandonEvaluation();
      return false;
    }
    if (texts == PendingTexts::None) PushWholeValue(o, op.Marks.PinnedInPlace);
    else PushNumberResult(o.Operation, o.Precedence);
    waiting[OperatorTop - OperatorBase - 1] = texts;
  }
  while (OperatorTop > OperatorBase) ReduceWhole(waiting, texts, e.Marks.TakesShortcuts, join);
  EvalResultTextsPending = texts;
  // A call's value keeps the delimiter the call left.
  if (!e.EndsInCall) EvalResult.Delimiter = e.LastDelimiter;
  return true;
}

// The content of a bracket of whole values or a hash subscript, evaluated
// on its own: one level deeper, with the operator-stack base raised, its
// texts written. False when the expression
// was abandoned meanwhile.
bool EvaluateOnItsOwn(const TPreparedExpression& content, int mode) {
  const int32_t savedBase = OperatorBase;
  OperatorBase = OperatorTop;
  bool goesOn;
  {
    const TEvalLevel level;
    goesOn = EvaluateWhole(content, mode);
  }
  OperatorBase = savedBase;
  if (goesOn) WritePendingResultTexts();
  return goesOn;
}

}  // namespace PreparedEngine
