// MAT target[] op operand: one of + - * / = applied to every element of a
// static array, element by element with a second static array of the same
// type, or with one value for all elements. Elements are taken by storage
// position, so only the element counts of the two arrays matter.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "core/activation.h"
#include "core/arrays.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/scratch.h"
#include "core/expr/syntax.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"

namespace {

enum class StepResult { Done, NotForType, DivisionFault };

// 32-bit and 64-bit integers wrap on overflow. A division by 0 faults, and
// so does the 32-bit quotient of the most negative number by -1; the 64-bit
// one wraps back to the most negative number.
template <class T>
StepResult StepInt(T& e, char op, T v) {
  using U = std::make_unsigned_t<T>;
  const U a = U(e), b = U(v);
  switch (op) {
    case '+': e = T(a + b); break;
    case '-': e = T(a - b); break;
    case '*': e = T(a * b); break;
    case '/':
      if (v == 0) return StepResult::DivisionFault;
      if (v != -1) e /= v;
      else if (std::is_same_v<T, int32_t> && e == std::numeric_limits<T>::min())
        return StepResult::DivisionFault;
      else e = T(U(0) - a);
      break;
    default: e = v; break;
  }
  return StepResult::Done;
}

// Doubles and singles: a division by 0 is the fault the processor reports
// with its floating-point exceptions unmasked; other results are stored as
// they come.
template <class T>
StepResult StepFloat(T& e, char op, T v) {
  switch (op) {
    case '+': e = e + v; break;
    case '-': e = e - v; break;
    case '*': e = e * v; break;
    case '/':
      if (v == 0) return StepResult::DivisionFault;
      e = e / v;
      break;
    default: e = v; break;
  }
  return StepResult::Done;
}

// Wide texts only append and take over.
StepResult StepWide(std::wstring& e, char op, const std::wstring& v) {
  if (op == '+') e += v;
  else if (op == '=') e = v;
  else return StepResult::NotForType;
  return StepResult::Done;
}

// Runs the step on the elements 0..count-1 of one element vector of the
// target; the right operand is the source's element of the same position,
// or the value for all. A failed step leaves its element unchanged and is
// reported; the loop goes on with the next.
template <class T, class Step>
void StepAll(TArrStorage& target, const TArrStorage* source, std::vector<T> TArrStorage::*vector,
             const std::type_identity_t<T>& value, size_t count, char op,
             const std::string& targetName, Step step) {
  std::vector<T>& elements = target.*vector;
  const std::vector<T>* operands = source ? &(source->*vector) : nullptr;
  count = std::min(count, elements.size());
  if (operands) count = std::min(count, operands->size());
  for (size_t p = 0; p < count; ++p) {
    const T operand = operands ? (*operands)[p] : value;  // a copy: the source may be the target
    switch (step(elements[p], op, operand)) {
      case StepResult::NotForType: RaiseError(Err::MatrixAssignNotHere, targetName); break;
      case StepResult::DivisionFault: RaiseError(Err::DivisionByZero, ""); break;
      case StepResult::Done: break;
    }
  }
}

// Texts only append and take over, as string variables do: "=" with a
// source array shares a long element's characters rather than copying them.
// Each source element is read before the target's element of its position
// is written (the source may be the target).
void StepAllTexts(std::vector<TVarText>& elements, std::vector<TVarText>* operands,
                  const std::string& value, size_t count, char op, const std::string& targetName) {
  count = std::min(count, elements.size());
  if (operands) count = std::min(count, operands->size());
  for (size_t p = 0; p < count; ++p) {
    if (op != '+' && op != '=') {
      RaiseError(Err::MatrixAssignNotHere, targetName);
      continue;
    }
    TVarText& e = elements[p];
    if (!operands) {
      if (op == '=') e.Assign(value);
      else e.Edit(e.size() + value.size()).append(value);
      continue;
    }
    TVarText& v = (*operands)[p];
    if (op == '=') {
      e.ShareFrom(v);
    } else if (&v == &e) {
      std::string& text = e.Edit(2 * e.size());
      text.append(text);
    } else {
      e.Edit(e.size() + v.size()).append(v.Get());
    }
  }
}

// Applies op to the target's first count elements, with the source's
// elements (source not null) or with the value in its representation for
// the target's type.
void ApplyOperation(TVarArr& target, TArrStorage* source, const TRPar& value, char op,
                    size_t count) {
  if (!target.Storage) return;
  if (target.TypeChar == TypeChar::String) {
    StepAllTexts(target.Storage->StrArr, source ? &source->StrArr : nullptr, value.Text, count, op,
                 target.Name);
    return;
  }
  auto apply = [&](auto vector, const auto& operand, auto step) {
    StepAll(*target.Storage, source, vector, operand, count, op, target.Name, step);
  };
  switch (target.TypeChar) {
    case TypeChar::Int:
    case TypeChar::Long: apply(&TArrStorage::IntArr, value.IntValue, StepInt<int32_t>); break;
    case TypeChar::Quad: apply(&TArrStorage::QudArr, value.Int64Value, StepInt<int64_t>); break;
    case TypeChar::Float: apply(&TArrStorage::DblArr, value.FloatValue, StepFloat<double>); break;
    case TypeChar::Single: apply(&TArrStorage::F32Arr, value.SingleValue, StepFloat<float>); break;
    case TypeChar::Wide: apply(&TArrStorage::WidArr, value.WideForm(), StepWide); break;
    default:  // memory areas: no operator applies
      for (size_t p = 0; p < count; ++p) RaiseError(Err::MatrixAssignNotHere, target.Name);
      break;
  }
}

// Evaluates a whole-array operand; its ArrayTable index, or 0 after an error
// (a value that is no whole array, or a dynamic array).
int32_t ReadStaticArray(const TParStack& params, char terminator) {
  EvalParam(params, terminator, EvalMode::WholeArray);
  const int32_t index = EvalResult.IntValue;
  if (EvalResult.ValueType != VT_WHOLEARRAY || index < 1 || size_t(index) >= ArrayTable.size())
    return 0;
  if (ArrayTable[size_t(index)].IsDynamic) {
    RaiseError(Err::DynamicArrayInMat, ArrayTable[size_t(index)].Name);
    return 0;
  }
  return index;
}

// The number of elements MAT works on: Count, never beyond the storage.
size_t ElementCount(const TVarArr& a) {
  return size_t(std::max(0, std::min(a.Count, GetArrayLength(a))));
}

}  // namespace

void StmtMat(TInterpretState& state) {
  StatementHandled = true;
  const int32_t targetIndex = ReadStaticArray(state.Params, TermOneOperand);
  if (targetIndex == 0) return;
  const char op = EvalResult.Delimiter;
  TrimIfBlanks(StatementArgs);
  if (op != '+' && op != '-' && op != '*' && op != '/' && op != '=') {
    RaiseError(Err::BadMatrixOperator, std::string(1, op));
    return;
  }
  const std::string& rest = StatementArgs;
  if (rest.size() >= 2 && rest.compare(rest.size() - 2, 2, "[]") == 0) {
    const int32_t sourceIndex = ReadStaticArray(state.Params, TermRest);
    if (sourceIndex == 0) return;
    TVarArr& target = ArrayTable[size_t(targetIndex)];
    const TVarArr& source = ArrayTable[size_t(sourceIndex)];
    if (source.TypeChar != target.TypeChar) {
      RaiseError(Err::ArraysDifferInType, source.Name);
      return;
    }
    if (target.Count < source.Count) RaiseWarning(Err::WarnSourceArrayTooLong, "");
    if (!source.Storage) return;
    // The source may share the target's storage: elements are read by
    // position before each is written, so that is safe.
    ApplyOperation(target, source.Storage.get(), TRPar{}, op,
                   std::min(ElementCount(target), ElementCount(source)));
    return;
  }
  EvalParam(state.Params, TermRest, EvalMode::Any);
  const TRPar value = EvalResult;
  TVarArr& target = ArrayTable[size_t(targetIndex)];
  ApplyOperation(target, nullptr, value, op, ElementCount(target));
}
