// The array table and the storage of array elements.
#include "core/arrays.h"

#include "core/call_frames.h"
#include "core/values.h"
#include "core/variables.h"

std::vector<TVarArr> ArrayTable(1);
int32_t ArrayCount = 0;

int32_t AddArray(const std::string& upperName, char typeChar, bool isDynamic) {
  ++ArrayCount;
  NoteVarTableChanged();
  ArrayTable.resize(size_t(ArrayCount) + 1);
  TVarArr& entry = ArrayTable[size_t(ArrayCount)];
  entry = TVarArr{};
  entry.Name = upperName;
  entry.TypeChar = typeChar;
  entry.IsDynamic = isDynamic;
  entry.Storage = std::make_shared<TArrStorage>();
  return ArrayCount;
}

int32_t AppendArray(TVarArr&& entry) {
  ++ArrayCount;
  NoteVarTableChanged();
  ArrayTable.resize(size_t(ArrayCount) + 1);
  ArrayTable[size_t(ArrayCount)] = std::move(entry);
  return ArrayCount;
}

int32_t FindArrayNewest(const std::string& upperName) {
  for (int32_t i = ArrayCount; i >= 1; --i)
    if (ArrayTable[size_t(i)].Name == upperName) return i;
  return 0;
}

bool ArrayDeclaredInFrame(const std::string& upperName) {
  for (int32_t i = FrameArrayMark() + 1; i <= ArrayCount; ++i)
    if (ArrayTable[size_t(i)].Name == upperName) return true;
  return false;
}

int32_t GetArrayLength(const TVarArr& array) {
  const TArrStorage* s = array.Storage.get();
  if (!s) return 0;
  size_t n = 0;
  switch (array.TypeChar) {
    case TypeChar::Int:
    case TypeChar::Long: n = s->IntArr.size(); break;
    case TypeChar::String: n = s->StrArr.size(); break;
    case TypeChar::Float: n = s->DblArr.size(); break;
    case TypeChar::Area: n = s->PtrArr.size(); break;
    case TypeChar::Quad: n = s->QudArr.size(); break;
    case TypeChar::Single: n = s->F32Arr.size(); break;
    case TypeChar::Hash: n = s->ASSArr.size(); break;
    case TypeChar::Wide: n = s->WidArr.size(); break;
    default: break;
  }
  return static_cast<int32_t>(n);
}

void ResizeArrayStorage(TVarArr& array, size_t length) {
  if (!array.Storage) array.Storage = std::make_shared<TArrStorage>();
  TArrStorage& s = *array.Storage;
  switch (array.TypeChar) {
    case TypeChar::Int:
    case TypeChar::Long: s.IntArr.resize(length); break;
    case TypeChar::String: s.StrArr.resize(length); break;
    case TypeChar::Float: s.DblArr.resize(length); break;
    case TypeChar::Area: s.PtrArr.resize(length); break;
    case TypeChar::Quad: s.QudArr.resize(length); break;
    case TypeChar::Single: s.F32Arr.resize(length); break;
    case TypeChar::Hash: s.ASSArr.resize(length); break;
    case TypeChar::Wide: s.WidArr.resize(length); break;
    default: break;
  }
}
