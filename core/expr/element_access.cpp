// Elements of number arrays read and written in place from their indexes.
#include "core/expr/element_access.h"

#include "core/values.h"

namespace {

// The number of elements of a number array's storage; -1 for any other.
int64_t NumberStorageLength(const TVarArr& a, const TArrStorage& s) {
  switch (a.TypeChar) {
    case TypeChar::Int:
    case TypeChar::Long: return int64_t(s.IntArr.size());
    case TypeChar::Float: return int64_t(s.DblArr.size());
    case TypeChar::Quad: return int64_t(s.QudArr.size());
    case TypeChar::Single: return int64_t(s.F32Arr.size());
    default: return -1;
  }
}

}  // namespace

bool ReadNumberElement(TVarArr& a, const TElementIndexes& at) {
  const TArrStorage* s = a.Storage.get();
  if (!s) return false;
  const int64_t length = NumberStorageLength(a, *s);
  // Types without number storage come back as -1 and leave here, so the default case of the switch
  // below can only mean Single.
  if (length < 0) return false;
  const int64_t i = at.Index[0], j = at.Index[1], k = at.Index[2];
  int64_t pos;
  if (a.IsDynamic) {
    // The sum is taken in 64 bits, so two large subscripts cannot wrap. With length 5, indexes
    // 4,0,0 read position 4, while 5,0,0 and 4,1,0 are refused.
    if (j + k > 0 || i < 0 || i >= length) return false;
    // Set only once the position is accepted, since a false return must leave the array unchanged.
    a.Count = int32_t(length);
    pos = i;
  } else {
    // Bounds are inclusive: a Bound1 of 10 admits 0 to 10.
    if (at.Count > 3 || i < 0 || i > a.Bound1 || j < 0 || j > a.Bound2 || k < 0 || k > a.Bound3 ||
        a.Count <= 0)
      return false;
    pos = ElementOffset(a, i, j, k);
    // The offset comes from the bounds, so it is checked against the storage's real length too.
    if (pos >= length) return false;
  }
  TRPar& r = EvalResult;
  const size_t p = size_t(pos);
  switch (a.TypeChar) {
    case TypeChar::Int: r.IntValue = s->IntArr[p]; r.ValueType = VT_INT; break;
    case TypeChar::Long: r.IntValue = s->IntArr[p]; r.ValueType = VT_LONG; break;
    case TypeChar::Float: r.FloatValue = s->DblArr[p]; r.ValueType = VT_FLOAT; break;
    case TypeChar::Quad: r.Int64Value = s->QudArr[p]; r.ValueType = VT_INT64; break;
    default: r.SingleValue = s->F32Arr[p]; r.ValueType = VT_SINGLE; break;
  }
  return true;
}

bool StoreNumberElement(TVarArr& a, int64_t pos) {
  TArrStorage* s = a.Storage.get();
  // The length of -1 for other types makes this comparison refuse every position left, so they
  // need no test of their own.
  if (!s || a.IsDynamic || pos < 0 || pos >= NumberStorageLength(a, *s)) return false;
  const TRPar& r = EvalResult;
  const size_t p = size_t(pos);
  // Nothing is converted here: the caller must have the form matching the array's type current in
  // EvalResult.
  switch (a.TypeChar) {
    case TypeChar::Int:
    case TypeChar::Long: s->IntArr[p] = r.IntValue; break;
    case TypeChar::Float: s->DblArr[p] = r.FloatValue; break;
    case TypeChar::Quad: s->QudArr[p] = r.Int64Value; break;
    default: s->F32Arr[p] = r.SingleValue; break;
  }
  return true;
}
