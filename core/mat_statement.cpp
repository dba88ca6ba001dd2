// MAT target[] op operand: one of + - * / = applied to every element of a
// static array, element by element with a second static array of the same
// type, or with one value for all elements. Elements are taken by storage
// position, so only the element counts of the two arrays matter.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/activation.h"
#include "core/arrays.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/eval_scratch.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"

namespace {

enum class StepResult { Done, NotForType, DivisionFault };

// 32-bit and 64-bit integers wrap on overflow. A division by 0 faults, and
// so does the 32-bit quotient of the most negative number by -1; the 64-bit
// one wraps back to the most negative number.
StepResult StepInt32(int32_t& e, char op, int32_t v) {
  const uint32_t a = uint32_t(e), b = uint32_t(v);
  switch (op) {
    case '+': e = int32_t(a + b); break;
    case '-': e = int32_t(a - b); break;
    case '*': e = int32_t(a * b); break;
    case '/':
      if (v == 0 || (e == INT32_MIN && v == -1)) return StepResult::DivisionFault;
      e /= v;
      break;
    default: e = v; break;
  }
  return StepResult::Done;
}

StepResult StepInt64(int64_t& e, char op, int64_t v) {
  const uint64_t a = uint64_t(e), b = uint64_t(v);
  switch (op) {
    case '+': e = int64_t(a + b); break;
    case '-': e = int64_t(a - b); break;
    case '*': e = int64_t(a * b); break;
    case '/':
      if (v == 0) return StepResult::DivisionFault;
      e = v == -1 ? int64_t(0 - a) : e / v;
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

// Texts and wide texts only append and take over.
template <class S>
StepResult StepText(S& e, char op, const S& v) {
  if (op == '+') e += v;
  else if (op == '=') e = v;
  else return StepResult::NotForType;
  return StepResult::Done;
}

// Runs the step on elements 0..count-1; the right operand is the source's
// element of the same position, or the value for all. A failed step leaves
// its element unchanged and is reported; the loop goes on with the next.
template <class T, class Step>
void StepAll(std::vector<T>& elements, const std::vector<T>* source, const T& value, size_t count,
             char op, const std::string& targetName, Step step) {
  count = std::min(count, elements.size());
  if (source) count = std::min(count, source->size());
  for (size_t p = 0; p < count; ++p) {
    const T operand = source ? (*source)[p] : value;  // a copy: the source may be the target
    switch (step(elements[p], op, operand)) {
      case StepResult::NotForType: RaiseError(Err::MatrixAssignNotHere, targetName); break;
      case StepResult::DivisionFault: RaiseError(Err::DivisionByZero, ""); break;
      case StepResult::Done: break;
    }
  }
}

// Applies op to the target's first count elements, with the source's
// elements (source not null) or with the value in its representation for
// the target's type.
void ApplyOperation(TVarArr& target, const TArrStorage* source, const TRPar& value, char op,
                    size_t count) {
  if (!target.Storage) return;
  TArrStorage& t = *target.Storage;
  const std::string& name = target.Name;
  switch (target.TypeChar) {
    case TypeChar::Int:
    case TypeChar::Long:
      StepAll(t.IntArr, source ? &source->IntArr : nullptr, value.IntValue, count, op, name, StepInt32);
      break;
    case TypeChar::Quad:
      StepAll(t.QudArr, source ? &source->QudArr : nullptr, value.Int64Value, count, op, name, StepInt64);
      break;
    case TypeChar::Float:
      StepAll(t.DblArr, source ? &source->DblArr : nullptr, value.FloatValue, count, op, name,
              StepFloat<double>);
      break;
    case TypeChar::Single:
      StepAll(t.F32Arr, source ? &source->F32Arr : nullptr, value.SingleValue, count, op, name,
              StepFloat<float>);
      break;
    case TypeChar::String:
      StepAll(t.StrArr, source ? &source->StrArr : nullptr, value.Text, count, op, name,
              StepText<std::string>);
      break;
    case TypeChar::Wide:
      StepAll(t.WidArr, source ? &source->WidArr : nullptr, value.WideText, count, op, name,
              StepText<std::wstring>);
      break;
    default:  // memory areas: no operator applies
      for (size_t p = 0; p < count; ++p) RaiseError(Err::MatrixAssignNotHere, name);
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
  if (!CompiledCodeMode) TrimInPlace(StatementArgs);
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
