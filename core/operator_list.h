// The operator list (core/codes/operators.def) as constant data, in the
// scanner's order, with the checks that keep its columns consistent. The
// interpreter's operator scanner reads it as it stands; the operand scanner,
// the compiler and the runtime derive their tables from it when they are
// built.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "core/operators.h"

inline constexpr TOperator OperatorList[] = {
#define OPERATOR(id, form, blankBefore, letter, precedence, step) \
  {form, uint8_t(sizeof(form) - 1), precedence, OpId::id, blankBefore, letter, step},
#include "core/codes/operators.def"
};
inline constexpr size_t OperatorCount = std::size(OperatorList);

// The longest form, with the blanks the compiler and the operand scanner
// put around it, fits a buffer of this size with its terminating 0.
inline constexpr size_t OperatorFormBufferSize = 8;

// The number of operators the compiler codes: the highest coding step.
constexpr size_t CodedOperatorCount() {
  size_t n = 0;
  for (const TOperator& op : OperatorList)
    if (op.CodingStep > n) n = op.CodingStep;
  return n;
}

// Whether c is a one-character operator, which ends an operand wherever it
// stands (and which compiled code keeps as written).
constexpr bool IsOneCharOperator(char c) {
  for (const TOperator& op : OperatorList)
    if (op.Length == 1 && op.Text[0] == c) return true;
  return false;
}

// The characters that cannot begin an operand: the one-character operators
// but the signs "+" and "-", and a colon.
struct TOperatorStarts {
  bool Is[256] = {};
  constexpr TOperatorStarts() {
    for (int c = 0; c < 256; ++c)
      Is[c] = c != '+' && c != '-' && IsOneCharOperator(static_cast<char>(c));
    Is[static_cast<unsigned char>(':')] = true;
  }
};
inline constexpr TOperatorStarts OperatorStarts;

// A character that cannot begin an operand: an operator or a colon.
inline bool IsOperatorStart(char c) { return OperatorStarts.Is[static_cast<unsigned char>(c)]; }

namespace OperatorListChecks {

constexpr bool BeginsWith(const TOperator& op, const TOperator& shorter) {
  if (shorter.Length >= op.Length) return false;
  for (size_t i = 0; i < shorter.Length; ++i)
    if (op.Text[i] != shorter.Text[i]) return false;
  return true;
}

// Each line has a precedence of 1 to 5, a form the scanner can match (no
// lower-case letter, and room for the blanks around it), and is coded
// unless it is one character, which is then its own letter.
constexpr bool LinesAreWellFormed() {
  for (const TOperator& op : OperatorList) {
    if (op.Precedence < 1 || op.Precedence > 5) return false;
    if (op.Length == 0 || size_t(op.Length) + 3 > OperatorFormBufferSize) return false;
    for (size_t i = 0; i < op.Length; ++i)
      if (op.Text[i] >= 'a' && op.Text[i] <= 'z') return false;
    if ((op.CodingStep == 0) != (op.Length == 1)) return false;
    if (op.CodingStep == 0 && op.Letter != op.Text[0]) return false;
  }
  return true;
}

// Every coding step from 1 to the highest is taken by one line.
constexpr bool CodingStepsAreARun() {
  for (size_t step = 1; step <= CodedOperatorCount(); ++step) {
    int lines = 0;
    for (const TOperator& op : OperatorList) lines += size_t(op.CodingStep) == step;
    if (lines != 1) return false;
  }
  return true;
}

// Lines that share a letter run one operation at one precedence: compiled
// code cannot tell them apart.
constexpr bool SharedLettersAgree() {
  for (const TOperator& a : OperatorList)
    for (const TOperator& b : OperatorList)
      if (a.Letter == b.Letter && (a.Id != b.Id || a.Precedence != b.Precedence)) return false;
  return true;
}

// The first match wins: no line comes after a shorter one that begins it.
constexpr bool LongerFormsComeFirst() {
  for (size_t i = 0; i < OperatorCount; ++i)
    for (size_t k = i + 1; k < OperatorCount; ++k)
      if (BeginsWith(OperatorList[k], OperatorList[i])) return false;
  return true;
}

}  // namespace OperatorListChecks

static_assert(OperatorListChecks::LinesAreWellFormed());
static_assert(OperatorListChecks::CodingStepsAreARun());
static_assert(OperatorListChecks::SharedLettersAgree());
static_assert(OperatorListChecks::LongerFormsComeFirst());
