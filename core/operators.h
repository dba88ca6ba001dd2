// The operators of expressions: the scanner that recognises an operator at
// the front of the remaining statement text, the operator stack on which a
// left operand waits with its operator, and the reduction step that applies
// the top entry to the result record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/values.h"
#include "core/variable_text.h"

enum class OpId : uint8_t {
  NotEqual, Equal, LessEqual, GreaterEqual, ShiftLeft, ShiftRight, Greater, Less,
  PercentUp, PercentDown, PercentOf, PercentRatio,
  Add, Subtract, Multiply, Divide, IntDivide, Power,
  And, Or, Mod, BitAnd, BitOr, Join,
};

// Whether the operator compares (=, <>, <, >, <=, >=).
inline bool IsComparison(OpId id) {
  return id == OpId::Equal || id == OpId::NotEqual || id == OpId::Less || id == OpId::Greater ||
         id == OpId::LessEqual || id == OpId::GreaterEqual;
}

// Whether a comparison holds for c, the sign of left compared with right
// (below 0: left is less).
inline bool RelationHolds(OpId id, int c) {
  switch (id) {
    case OpId::Equal: return c == 0;
    case OpId::NotEqual: return c != 0;
    case OpId::Less: return c < 0;
    case OpId::Greater: return c > 0;
    case OpId::LessEqual: return c <= 0;
    default: return c >= 0;
  }
}

// One line of the operator list (core/codes/operators.def, read through
// core/operator_list.h).
struct TOperator {
  const char* Text;    // as the scanner matches it: trailing blank included ("MOD ")
  uint8_t Length;
  uint8_t Precedence;  // 1 (weakest) to 5
  OpId Id;
  bool BlankBefore;    // needs a blank before it as well (" AND ")
  char Letter;         // its letter in compiled code
  uint8_t CodingStep;  // the compiler's order of coding; 0: kept as written
};

// One waiting left operand and the operator after it.
struct TOperatorEntry {
  double FloatValue = 0;
  int64_t Int64Value = 0;
  uint8_t ValueType = 0;
  std::string Text;
  std::wstring WideText;
  bool WideStale = false;             // as TRPar::WideStale
  const TOperator* Operator = nullptr;
  uint8_t Precedence = 0;
  TTextShare Head;                    // as TRPar::Head
};

constexpr int32_t OperatorStackSize = 250;
// Entries 1..OperatorTop are in use; entries at or below OperatorBase belong
// to enclosing expressions and are never reduced by the inner one.
extern TOperatorEntry OperatorStack[OperatorStackSize + 1];
extern int32_t OperatorTop;
extern int32_t OperatorBase;
// The highest entry whose texts may hold large storage: every push of a
// text raises it to the entry pushed, and giving the storage back lowers it
// to OperatorTop.
extern int32_t OperatorTextPeak;

// Before a statement and after the last one of an activation: the result
// record and the operator entries give back storage far larger than what
// they hold now, so that no long text's storage stays in them once the
// statement that made it is over. The value of the result record stays as
// it is (it may be a function's value); entries above OperatorTop hold none.
void GiveBackEvaluationStorageNow();
inline void GiveBackEvaluationStorage() {
  if (OperatorTextPeak > OperatorTop || EvalResult.Text.capacity() >= MinSpareStorage ||
      EvalResult.WideText.capacity() * sizeof(wchar_t) >= MinSpareStorage)
    GiveBackEvaluationStorageNow();
}

// The operator at the front of text (letters in any case), nullptr if none.
const TOperator* ReadOperator(const std::string& text);

// Pushes EvalResult with the operator. A full stack is error 114 and pushes
// nothing: the caller abandons the expression.
bool PushValue(const TOperator* op);

// Combines the top entry (left operand) with EvalResult (right operand),
// leaves the result in EvalResult and removes the entry.
void ApplyOperator();

// A value's text as its two pieces, written to pieces[0] and pieces[1]:
// the shared head (empty when none), then its own text.
void PiecesOf(const TTextShare& head, const std::string& text, std::string_view* pieces);

// Applies the comparison of the top entry to EvalResult as ApplyOperator
// does, the left operand's text given as the pieces left[0..count) (the
// entry's shared head and text, and for a join compared where it stands the
// pieces that follow), read where they stand; the result is a number.
// Neither operand is a wide string.
void ApplyComparisonOfPieces(const std::string_view* left, size_t count);

// Combines the waiting left operand l with r as ApplyOperator does, leaving
// the result in r; withText false leaves r's texts out of date (only for
// operands that are no texts, when a later step writes them).
void CombineOperands(const TOperatorEntry& l, TRPar& r, bool withText);
