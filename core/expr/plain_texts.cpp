// Whole-value expressions of plain texts: literals and string variables
// compared once ("a$ = b$", "a$ < "M"") or joined with "+" ("a$ + "-" +
// b$"). They are run on the texts where they stand, without the operator
// stack, and leave EvalResult as the general run leaves it: a comparison
// its number forms with its texts waiting and the right operand's text
// (a long one left out: writing the texts replaces it), a
// join its text with the number forms its last operand's text gives.
#include <cstring>
#include <string_view>

#include "core/evaluator.h"
#include "core/expr/engine.h"
#include "core/expr/form.h"
#include "core/operators.h"
#include "core/short_text_copy.h"
#include "core/value_text.h"
#include "core/values.h"
#include "core/variables.h"

namespace {

// The most operands a join run here has; longer ones run the general way.
constexpr size_t MaxPlainTexts = 8;

// Whether the operand is a literal or a string variable found when the run
// began, written without a sign or stray operators before it.
bool IsPlainTextOperand(const TPreparedOperand& op) {
  if (op.Negate || op.StraysBefore != 0) return false;
  if (op.Kind == PreparedOperandKind::Text) return !op.Escaped;
  return op.Kind == PreparedOperandKind::TextVariable && !op.LateLookup;
}

}  // namespace

namespace PreparedEngine {

PlainTextShape PlainTextShapeOf(const TPreparedExpression& e) {
  const size_t n = e.Operands.size();
  if (n < 2 || n > MaxPlainTexts || e.PushesChecked) return TextShapeNone;
  for (const TPreparedOperand& op : e.Operands)
    if (!IsPlainTextOperand(op)) return TextShapeNone;
  if (n == 2 && IsComparison(e.Operators[0].Operation->Id)) return TextShapeCompare;
  for (const TPreparedOperator& o : e.Operators)
    if (o.Operation->Id != OpId::Add) return TextShapeNone;
  return TextShapeJoin;
}

}  // namespace PreparedEngine

namespace {

// The operands' texts, where they stand. Only the first n places are
// written: the places are left uninitialised, since most expressions have
// two or three operands.
struct TPlainTexts {
  const char* Data[MaxPlainTexts];
  size_t Size[MaxPlainTexts];
  std::string_view operator[](size_t i) const { return std::string_view(Data[i], Size[i]); }
};

// Operand i's text as it stands; false when it is no string variable now,
// or a long one that a reader evaluating now may take shared (the general
// run shares or appends to it in place).
bool TextOf(const TPreparedOperand& op, bool shareArmed, TPlainTexts& texts, size_t i) {
  if (op.Kind == PreparedOperandKind::Text) {
    texts.Data[i] = op.Text.data();
    texts.Size[i] = op.Text.size();
    return true;
  }
  const TVar& var = VarTable[size_t(op.Found)];
  if (var.TypeChar != TypeChar::String) return false;
  const std::string& value = var.Cell->Str.Get();
  if (shareArmed && value.size() >= MinSharedTextLength) return false;
  texts.Data[i] = value.data();
  texts.Size[i] = value.size();
  return true;
}

}  // namespace

namespace PreparedEngine {

bool RunPlainTextsOf(const TPreparedExpression& e, int mode) {
  if (mode != EvalMode::Any && mode != EvalMode::String && mode != EvalMode::RawString)
    return false;
  const bool shareArmed = ActiveSharedRead && ActiveSharedRead->Armed;
  const size_t n = e.Operands.size();
  TPlainTexts texts;
  for (size_t i = 0; i < n; ++i)
    if (!TextOf(e.Operands[i], shareArmed, texts, i)) return false;
  TRPar& r = EvalResult;
  r.Clear();
  const TPreparedOperand& last = e.Operands[n - 1];
  OperandName.Keep(KeptWritten(last));
  if (e.Marks.TextShape == TextShapeCompare) {
    const bool holds = RelationHolds(e.Operators[0].Operation->Id, texts[0].compare(texts[1]));
    // The right operand's text stays in the result until its texts are
    // written, which replaces it: a long one is not copied for that.
    if (texts.Size[1] < MinSharedTextLength) CopyShortText(r.Text, texts[1].data(), texts[1].size());
    r.WideStale = true;
    r.ValueType = VT_INT;
    r.FloatValue = holds ? 1 : 0;
    r.SingleValue = r.FloatValue;
    r.Int64Value = holds ? 1 : 0;
    r.IntValue = holds ? 1 : 0;
    EvalResultTextsPending = PendingTexts::AfterOperator;
  } else {
    // The last operand's number forms, as reading it makes them; each join
    // then derives the result's forms from its float form. The last text
    // then moves to its place at the end, and the others go before it in
    // order.
    size_t length = 0;
    for (size_t i = 0; i < n; ++i) length += texts.Size[i];
    const size_t lastSize = texts.Size[n - 1];
    r.Text.reserve(length);
    CopyShortText(r.Text, texts.Data[n - 1], lastSize);
    r.ValueType = VT_STRING;
    NormalizeResultInPlace(r);
    r.Text.resize(length);
    char* out = r.Text.data();
    std::memmove(out + length - lastSize, out, lastSize);
    for (size_t i = 0; i + 1 < n; ++i) {
      std::memcpy(out, texts.Data[i], texts.Size[i]);
      out += texts.Size[i];
    }
    r.Int64Value = DoubleToInt64(r.FloatValue);
    r.SingleValue = DoubleToSingle(r.FloatValue);
    r.IntValue = Low32(r.Int64Value);
  }
  r.Delimiter = e.LastDelimiter;
  return true;
}

}  // namespace PreparedEngine
