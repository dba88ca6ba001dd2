// Operator scanning, the operator stack and the arithmetic of the operators.
// Each operator picks the representation it works on from the value types of
// its operands (64-bit integer, double or text) and then refreshes the other
// representations of its result.
#include "core/operators.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/operator_list.h"
#include "core/operator_numbers.h"
#include "core/value_text.h"
#include "core/values.h"

TOperatorEntry OperatorStack[OperatorStackSize + 1];
int32_t OperatorTop = 0;
int32_t OperatorBase = 0;
int32_t OperatorTextPeak = 0;

void GiveBackEvaluationStorageNow() {
  GiveBackSpareStorage(EvalResult.Text);
  GiveBackSpareStorage(EvalResult.WideText);
  // Entries no evaluation uses any more: their texts mean nothing.
  for (int32_t i = OperatorTop + 1; i <= OperatorTextPeak; ++i) {
    TOperatorEntry& e = OperatorStack[i];
    if (e.Text.capacity() >= MinSpareStorage) std::string().swap(e.Text);
    if (e.WideText.capacity() * sizeof(wchar_t) >= MinSpareStorage) std::wstring().swap(e.WideText);
    e.Head.Reset();
  }
  OperatorTextPeak = OperatorTop;
}

namespace {

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

bool StartsWithOperator(const std::string& text, const TOperator& op) {
  if (text.size() < op.Length) return false;
  for (size_t i = 0; i < op.Length; ++i)
    if (UpperAscii(text[i]) != op.Text[i]) return false;
  return true;
}

using NumberOperators::Int64Of;
using NumberOperators::IsFloatType;

using NumberOperators::TruncDiv;
using NumberOperators::TruncMod;

// Shift counts of 64 or more, and negative ones, shift everything out.
int64_t ShiftLeft(int64_t v, int64_t count) {
  return uint64_t(count) >= 64 ? 0 : int64_t(uint64_t(v) << count);
}
int64_t ShiftRight(int64_t v, int64_t count) {
  return uint64_t(count) >= 64 ? 0 : int64_t(uint64_t(v) >> count);
}

// The wide text of a waiting operand, derived from its text when stale.
const std::wstring& WideOf(const TOperatorEntry& l, std::wstring& scratch) {
  if (!l.WideStale || l.ValueType == VT_WIDESTRING) return l.WideText;
  AnsiToWide(l.Text, scratch);
  return scratch;
}

// The sign of the text the pieces a[0..na) make compared with the text
// the pieces b[0..nb) make, byte by byte in code order, as
// std::string::compare gives it for the joined texts, without joining them.
int ComparePieces(const std::string_view* a, size_t na, const std::string_view* b, size_t nb) {
  std::string_view x, y;
  size_t i = 0, j = 0;
  for (;;) {
    while (x.empty() && i < na) x = a[i++];
    while (y.empty() && j < nb) y = b[j++];
    if (x.empty() || y.empty()) return x.empty() ? (y.empty() ? 0 : -1) : 1;
    const size_t n = x.size() < y.size() ? x.size() : y.size();
    if (const int c = std::string_view::traits_type::compare(x.data(), y.data(), n)) return c;
    x.remove_prefix(n);
    y.remove_prefix(n);
  }
}

// Texts compare byte by byte in code order; when a wide string takes part,
// the wide forms compare by code unit. A text that begins with a shared
// head is compared where its pieces stand.
int CompareAsText(const TOperatorEntry& l, TRPar& r) {
  if (l.ValueType == VT_WIDESTRING || r.ValueType == VT_WIDESTRING) {
    std::wstring scratch;
    return WideOf(l, scratch).compare(r.WideForm());
  }
  if (l.Head || r.Head) {
    std::string_view left[2], right[2];
    PiecesOf(l.Head, l.Text, left);
    PiecesOf(r.Head, r.Text, right);
    return ComparePieces(left, 2, right, 2);
  }
  return l.Text.compare(r.Text);
}

// Joins the texts of l and r into r. While each wide text is derived from
// its text (a string whose wide text is not filled in, or a number), only the
// texts are joined and the result's wide text is derived when asked for;
// otherwise (a wide operand) both forms are joined, as a wide text may hold
// characters the text cannot.
void JoinTexts(const TOperatorEntry& l, TRPar& r) {
  const bool derived = IsWideDerived(l.WideStale, l.ValueType) &&
                       IsWideDerived(r.WideStale, r.ValueType);
  if (derived) {
    r.Text.insert(0, l.Text);
    r.WideStale = true;
    return;
  }
  std::wstring scratch;
  const std::wstring& left = WideOf(l, scratch);
  r.WideForm();
  r.WideText.insert(0, left);
  r.Text.insert(0, l.Text);
}

// Whether L stands in the comparison's relation to R. When either operand
// is a text, the texts are compared; otherwise the float forms, where an
// unordered pair (NaN) is only unequal.
bool ComparisonHolds(OpId id, const TOperatorEntry& l, TRPar& r) {
  if (!IsTextType(l.ValueType) && !IsTextType(r.ValueType))
    return NumberOperators::FloatsCompare(id, l.FloatValue, r.FloatValue);
  return RelationHolds(id, CompareAsText(l, r));
}

// L ^ R. A positive base gives its real power, 0 to a positive power gives
// 0, a negative base with a whole exponent gives its real power; everything
// else has no real value and is error 200.
double Power(double base, double exponent) {
  if (base > 0) return std::pow(base, exponent);
  if (base == 0 && exponent > 0) return 0;
  if (base < 0 && std::isfinite(exponent) && exponent == std::trunc(exponent))
    return std::pow(base, exponent);
  RaiseError(Err::BadFunctionValue, "");
  return 0;
}

// Derives the other representations of a result of the given type; withText
// false leaves the texts of a number out.
void RefreshResult(TRPar& r, uint8_t type, bool withText = true) {
  RefreshNumberForms(r, type);
  if (withText) WriteOperatorResultTexts(r);
}

}  // namespace

const TOperator* ReadOperator(const std::string& text) {
  if (text.empty()) return nullptr;
  for (const TOperator& op : OperatorList)
    if (StartsWithOperator(text, op)) return &op;
  return nullptr;
}

bool PushValue(const TOperator* op) {
  if (OperatorTop >= OperatorStackSize) {
    RaiseError(Err::NestingTooDeep, "");
    return false;
  }
  // The value waits while the operands after it run.
  HoldAside(EvalResult, false);
  TOperatorEntry& e = OperatorStack[++OperatorTop];
  if (OperatorTop > OperatorTextPeak) OperatorTextPeak = OperatorTop;
  e.FloatValue = EvalResult.FloatValue;
  e.Int64Value = EvalResult.Int64Value;
  e.ValueType = EvalResult.ValueType;
  e.Text = EvalResult.Text;
  e.WideStale = EvalResult.WideStale;
  if (!e.WideStale) e.WideText = EvalResult.WideText;
  e.Head = EvalResult.Head;
  e.Operator = op;
  e.Precedence = op->Precedence;
  return true;
}

namespace {

// Joins a string (or, for "$", any value but a wide string) to a left
// operand whose text begins with a shared head: only its tail grows, and
// the result keeps the head. Returns false for every other combination,
// which is computed on the whole texts.
bool AppendToShared(TOperatorEntry& l, TRPar& r) {
  const OpId id = l.Operator->Id;
  const bool joins = (id == OpId::Add && r.ValueType == VT_STRING) ||
                     (id == OpId::Join && r.ValueType != VT_WIDESTRING);
  if (!l.Head || r.Head || !joins) return false;
  l.Text.append(r.Text);
  r.Text.swap(l.Text);
  r.WideStale = true;
  r.Head = std::move(l.Head);
  RefreshResult(r, VT_STRING);
  --OperatorTop;
  return true;
}

}  // namespace

void ApplyOperator() {
  if (OperatorTop < 1) return;
  TOperatorEntry& l = OperatorStack[OperatorTop];
  TRPar& r = EvalResult;
  if (l.Head || r.Head) {
    if (AppendToShared(l, r)) return;
    if (IsComparison(l.Operator->Id) && l.ValueType != VT_WIDESTRING &&
        r.ValueType != VT_WIDESTRING) {
      // Compared where the texts stand.
      std::string_view left[2];
      PiecesOf(l.Head, l.Text, left);
      ApplyComparisonOfPieces(left, 2);
      return;
    }
    MakeWholeText(l.Text, l.WideStale, l.Head);
    MakeWhole(r);
  }
  CombineOperands(l, r, true);
  --OperatorTop;
}

void PiecesOf(const TTextShare& head, const std::string& text, std::string_view* pieces) {
  pieces[0] = head ? std::string_view(head.Text()) : std::string_view();
  pieces[1] = text;
}

void ApplyComparisonOfPieces(const std::string_view* left, size_t count) {
  TOperatorEntry& l = OperatorStack[OperatorTop];
  TRPar& r = EvalResult;
  std::string_view right[2];
  PiecesOf(r.Head, r.Text, right);
  r.FloatValue = RelationHolds(l.Operator->Id, ComparePieces(left, count, right, 2)) ? 1 : 0;
  RefreshResult(r, VT_INT);
  l.Head.Reset();
  r.Head.Reset();
  --OperatorTop;
}

uint8_t Operate(const TOperatorEntry& l, TRPar& r) {
  const bool floatKind = IsFloatType(l.ValueType) || IsFloatType(r.ValueType);
  uint8_t type = VT_FLOAT;
  switch (l.Operator->Id) {
    case OpId::Add:
      if (IsTextType(r.ValueType)) {
        JoinTexts(l, r);
        type = r.ValueType;
      } else {
        type = NumberOperators::Arithmetic(OpId::Add, l, r);
      }
      break;
    case OpId::Subtract:
    case OpId::Multiply: type = NumberOperators::Arithmetic(l.Operator->Id, l, r); break;
    case OpId::Divide:
      if (r.FloatValue == 0) {
        RaiseError(Err::DivisionByZero, "");
        r.FloatValue = 0;
      } else {
        r.FloatValue = l.FloatValue / r.FloatValue;
      }
      break;
    case OpId::IntDivide: {
      const int64_t a = floatKind ? DoubleToInt64(l.FloatValue) : l.Int64Value;
      const int64_t b = floatKind ? DoubleToInt64(r.FloatValue) : r.Int64Value;
      if (b == 0) {
        RaiseError(Err::DivisionByZero, "");
        r.Int64Value = 0;
      } else {
        r.Int64Value = TruncDiv(a, b);
      }
      type = VT_INT64;
      break;
    }
    case OpId::Mod: {
      const int64_t a = DoubleToInt64(l.FloatValue);
      const int64_t b = DoubleToInt64(r.FloatValue);
      if (b == 0) {
        RaiseError(Err::DivisionByZero, "");
        r.Int64Value = 0;
      } else {
        r.Int64Value = TruncMod(a, b);
      }
      type = VT_INT64;
      break;
    }
    case OpId::Power:
      r.FloatValue = std::isnan(l.FloatValue) ? (RaiseError(Err::BadFunctionValue, ""), 0.0)
                                              : Power(l.FloatValue, r.FloatValue);
      break;
    case OpId::PercentUp:
      r.FloatValue = l.FloatValue + l.FloatValue * r.FloatValue / 100;
      break;
    case OpId::PercentDown:
      r.FloatValue = l.FloatValue - l.FloatValue * r.FloatValue / 100;
      break;
    case OpId::PercentOf:
      r.FloatValue = l.FloatValue * r.FloatValue / 100;
      break;
    case OpId::PercentRatio:
      if (r.FloatValue == 0) {
        RaiseError(Err::DivisionByZero, "");
        r.FloatValue = 0;
      } else {
        r.FloatValue = l.FloatValue / r.FloatValue * 100;
      }
      break;
    case OpId::Equal:
    case OpId::NotEqual:
    case OpId::Less:
    case OpId::Greater:
    case OpId::LessEqual:
    case OpId::GreaterEqual:
      r.FloatValue = ComparisonHolds(l.Operator->Id, l, r) ? 1 : 0;
      type = VT_INT;
      break;
    case OpId::And:
    case OpId::Or: type = NumberOperators::Logic(l.Operator->Id, l, r); break;
    case OpId::BitAnd:
      r.Int64Value = Int64Of(l) & Int64Of(r);
      type = VT_INT64;
      break;
    case OpId::BitOr:
      r.Int64Value = Int64Of(l) | Int64Of(r);
      type = VT_INT64;
      break;
    case OpId::ShiftLeft:
      r.Int64Value = ShiftLeft(Int64Of(l), Int64Of(r));
      type = VT_INT64;
      break;
    case OpId::ShiftRight:
      r.Int64Value = ShiftRight(Int64Of(l), Int64Of(r));
      type = VT_INT64;
      break;
    case OpId::Join:
      JoinTexts(l, r);
      type = l.ValueType == VT_WIDESTRING ? VT_WIDESTRING : VT_STRING;
      break;
  }
  return type;
}

void CombineOperands(const TOperatorEntry& l, TRPar& r, bool withText) {
  RefreshResult(r, OperateNumbers(l, r), withText);
}
