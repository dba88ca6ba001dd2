// Copies of whole arrays' elements that share nothing with the original.
#include "core/array_copy.h"

#include "core/values.h"

std::shared_ptr<TArrStorage> CopyArrayElements(const TVarArr& array) {
  auto copy = std::make_shared<TArrStorage>();
  if (!array.Storage) return copy;
  const TArrStorage& s = *array.Storage;
  TArrStorage& d = *copy;
  switch (array.TypeChar) {
    case TypeChar::Int:
    case TypeChar::Long: d.IntArr = s.IntArr; break;
    case TypeChar::String: d.StrArr = s.StrArr; break;
    case TypeChar::Float: d.DblArr = s.DblArr; break;
    case TypeChar::Quad: d.QudArr = s.QudArr; break;
    case TypeChar::Single: d.F32Arr = s.F32Arr; break;
    case TypeChar::Hash: d.ASSArr = s.ASSArr; break;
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
  entry.Name = "*";
  entry.IsBorrowed = false;
  return AppendArray(std::move(entry));
}
