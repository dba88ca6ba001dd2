// The whole-array branch of LET. The right side is evaluated once to see
// whether it is an array (copy); otherwise it is a single expression (fill,
// evaluated again for every element) or, with a top-level ",", a list that
// replaces a dynamic array's elements.
#include "core/whole_array_assignment.h"

#include <new>
#include <string>

#include "core/settings.h"
#include "core/array_copy.h"
#include "core/arrays.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/variable_text.h"
#include "core/variables.h"

int32_t ArrayAssignIndex = -1;

namespace {

// Expected type of a wide-string element's value: no check, the wide text
// is taken as the result record gives it.
constexpr int WideValueMode = 7;

// Every way out of an assignment gives ArrayAssignIndex back the value it
// had before, so an assignment run from inside another one's right side
// (through a user function) leaves the outer one's index intact.
class AssignIndexGuard {
 public:
  AssignIndexGuard() : saved_(ArrayAssignIndex) {}
  ~AssignIndexGuard() { ArrayAssignIndex = saved_; }
  AssignIndexGuard(const AssignIndexGuard&) = delete;
  AssignIndexGuard& operator=(const AssignIndexGuard&) = delete;

 private:
  int32_t saved_;
};

void RaiseTypeMismatch(const TVarArr& target) {
  RaiseError(Err::ArrayAssignTypeMismatch, target.Name + "[]");
}

// The copy form: the target receives copies of the source's elements. A
// copy is taken before anything is written, so an array may be assigned to
// itself or to an entry that shares its storage.
void CopyFromArray(int32_t targetIndex, int32_t sourceIndex) {
  if (sourceIndex < 1 || size_t(sourceIndex) >= ArrayTable.size()) return;
  TVarArr& target = ArrayTable[size_t(targetIndex)];
  TVarArr& source = ArrayTable[size_t(sourceIndex)];
  if (target.IsDynamic != source.IsDynamic || target.TypeChar != source.TypeChar) {
    RaiseTypeMismatch(target);
    return;
  }
  if (!target.IsDynamic && (target.Bound1 != source.Bound1 || target.Bound2 != source.Bound2 ||
                            target.Bound3 != source.Bound3)) {
    RaiseTypeMismatch(target);
    return;
  }
  if (target.TypeChar == TypeChar::Area) {
    RaiseError(Err::ArrayAssignNotHere, "");
    return;
  }
  try {
    std::shared_ptr<TArrStorage> copy = CopyArrayElements(source);
    if (!target.Storage) target.Storage = std::make_shared<TArrStorage>();
    WithElementVectors(*target.Storage, *copy, target.TypeChar,
                       [](auto& to, auto& from) { to.swap(from); });
    target.Count = GetArrayLength(target);
  } catch (const std::bad_alloc&) {
    RaiseError(Err::ArrayMemoryExhausted, "");
    return;
  }
  // A temporary array has handed its elements over.
  if (source.Name == "*" && source.Storage != target.Storage) ResizeArrayStorage(source, 0);
}

// Stores one evaluated value into element p by the array's type character;
// a text is taken over from the value, which nothing reads afterwards.
void StoreElement(TVarArr& a, size_t p, TRPar& r) {
  if (!a.Storage) return;
  TArrStorage& s = *a.Storage;
  switch (a.TypeChar) {
    case TypeChar::String:
      s.StrArr[p].TakeResult(r.Text);
      break;
    case TypeChar::Float: s.DblArr[p] = r.FloatValue; break;
    case TypeChar::Int:
    case TypeChar::Long: s.IntArr[p] = r.IntValue; break;
    case TypeChar::Quad: s.QudArr[p] = r.Int64Value; break;
    case TypeChar::Single: s.F32Arr[p] = r.SingleValue; break;
    case TypeChar::Wide: s.WidArr[p] = r.WideForm(); break;
    case TypeChar::Hash: {
      std::string value = GetField(r.Text, Settings.HashListDel, 2);
      s.ASSArr[p].Key = GetField(r.Text, Settings.HashListDel, 1);
      s.ASSArr[p].Value.TakeResult(value);
      break;
    }
    default: break;
  }
}

// The fill form: the value text is evaluated for each existing element,
// with &INDEX at that element's position. The array neither grows nor
// shrinks; an element that the evaluation itself removed is not written.
void FillElements(const TParStack& params, int32_t index, const std::string& valueText) {
  const char type = ArrayTable[size_t(index)].TypeChar;
  const int mode = type == TypeChar::Wide   ? WideValueMode
                   : type == TypeChar::Hash ? EvalMode::String
                                            : EvalMode::Any;
  const int32_t n = GetArrayLength(ArrayTable[size_t(index)]);
  for (int32_t p = 0; p < n; ++p) {
    ArrayAssignIndex = p;
    StatementArgs = valueText;
    EvalParam(params, TermRest, mode);
    TVarArr& a = ArrayTable[size_t(index)];
    if (type == TypeChar::Area) {
      RaiseError(Err::ArrayAssignNotHere, a.Name);
      continue;
    }
    if (p < GetArrayLength(a)) StoreElement(a, size_t(p), EvalResult);
  }
}

// The list form: the items replace the elements of a dynamic array.
void AssignList(const TParStack& params, int32_t index, const std::string& valueText,
                const std::string& firstValue) {
  TVarArr& a = ArrayTable[size_t(index)];
  if (!a.IsDynamic) {
    RaiseError(Err::ArrayNotDynamic, "");
    return;
  }
  if (a.TypeChar == TypeChar::Area) {
    RaiseError(Err::DynamicAreaArray, firstValue);
    return;
  }
  ResizeArrayStorage(a, 0);
  StatementArgs = valueText;
  LastItemFlag = 0;
  int32_t stored = 0;
  for (;;) {
    ArrayAssignIndex = stored;
    const size_t before = StatementArgs.size();
    EvalParam(params, TermListItem, EvalMode::Any);
    TVarArr& t = ArrayTable[size_t(index)];
    try {
      if (GetArrayLength(t) < stored + 1) ResizeArrayStorage(t, size_t(stored) + 1);
    } catch (const std::bad_alloc&) {
      RaiseError(Err::ArrayMemoryExhausted, "");
      break;
    }
    StoreElement(t, size_t(stored), EvalResult);
    ++stored;
    // A list that ends in "," has no further item; a text the evaluation
    // could not shorten would never end.
    if (LastItemFlag || StatementArgs.empty() || StatementArgs.size() == before) break;
  }
  ArrayTable[size_t(index)].Count = stored;
}

}  // namespace

void AssignWholeArray(const TParStack& params, int32_t arrayIndex) {
  const AssignIndexGuard guard;
  const std::string valueText = StatementArgs;
  ArrayAssignIndex = 0;
  EvalParam(params, TermRest, EvalMode::Any);
  if (EvalResult.ValueType == VT_WHOLEARRAY) {
    CopyFromArray(arrayIndex, EvalResult.IntValue);
    return;
  }
  if (PosTopLevel(',', valueText) == 0) FillElements(params, arrayIndex, valueText);
  else AssignList(params, arrayIndex, valueText, EvalResult.Text);
}
