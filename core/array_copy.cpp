// Copies of whole arrays' elements that share nothing with the original.
#include "core/array_copy.h"

#include "core/values.h"

std::shared_ptr<TArrStorage> CopyArrayElements(const TVarArr& array) {
  auto copy = std::make_shared<TArrStorage>();
  if (!array.Storage) return copy;
  // The original's long texts become shared with the copy (which turns
  // them into shared blocks on its side too): no characters are copied.
  TArrStorage& s = *array.Storage;
  TArrStorage& d = *copy;
  switch (array.TypeChar) {
    case TypeChar::Int:
    case TypeChar::Long: d.IntArr = s.IntArr; break;
    case TypeChar::String:
      d.StrArr.resize(s.StrArr.size());
      for (size_t i = 0; i < s.StrArr.size(); ++i) d.StrArr[i].ShareFrom(s.StrArr[i]);
      break;
    case TypeChar::Float: d.DblArr = s.DblArr; break;
    case TypeChar::Quad: d.QudArr = s.QudArr; break;
    case TypeChar::Single: d.F32Arr = s.F32Arr; break;
    case TypeChar::Hash:
      d.ASSArr.resize(s.ASSArr.size());
      for (size_t i = 0; i < s.ASSArr.size(); ++i) {
        d.ASSArr[i].Key = s.ASSArr[i].Key;
        d.ASSArr[i].Value.ShareFrom(s.ASSArr[i].Value);
      }
      break;
    case TypeChar::Wide: d.WidArr = s.WidArr; break;
    case TypeChar::Area:
      // A record that owns its block gets a new block with the same bytes;
      // one that could not be given a block stays empty.
      d.PtrArr.resize(s.PtrArr.size());
      for (size_t i = 0; i < s.PtrArr.size(); ++i) CopyAreaRecord(s.PtrArr[i], d.PtrArr[i]);
      break;
    default: break;
  }
  return copy;
}

int32_t AppendArrayCopy(int32_t arrayIndex) {
  TVarArr entry = ArrayTable[size_t(arrayIndex)];
  entry.Storage = CopyArrayElements(entry);
  entry.Name = '*';
  entry.IsBorrowed = false;
  return AppendArray(std::move(entry));
}
