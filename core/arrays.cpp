// The array table and the storage of array elements.
#include "core/arrays.h"

#include "core/call_frames.h"
#include "core/name_index.h"
#include "core/values.h"
#include "core/variables.h"

// The table starts with the unused entry 0, so index 0 can mean "no such array" in every lookup.
std::vector<TVarArr> ArrayTable(1);
int32_t ArrayCount = 0;

namespace {
// The live entries of ArrayTable by name.
TNameIndex ArrayIndex;
}  // namespace

int32_t AddArray(const std::string& upperName, char typeChar, bool isDynamic) {
  ++ArrayCount;
  NoteVarTableChanged();
  // After a removal the table can be longer than the live count: with entries 1 to 5 cut back to
  // 2, this sets the length to 4 and drops the old entries 4 and 5. When it grows, references into
  // ArrayTable may dangle, so callers must fetch them anew.
  ArrayTable.resize(size_t(ArrayCount) + 1);
  TVarArr& entry = ArrayTable[size_t(ArrayCount)];
  // The slot may still hold a dead array's bounds, flags and element template.
  entry = TVarArr{};
  entry.Name = upperName;
  entry.TypeChar = typeChar;
  entry.IsDynamic = isDynamic;
  entry.Storage = std::make_shared<TArrStorage>();
  ArrayIndex.Add(entry.Name, ArrayCount);
  return ArrayCount;
}

int32_t AppendArray(TVarArr&& entry) {
  ++ArrayCount;
  NoteVarTableChanged();
  ArrayTable.resize(size_t(ArrayCount) + 1);
  // The resize above may have moved the table, so the entry passed in must not itself lie in
  // ArrayTable.
  ArrayTable[size_t(ArrayCount)] = std::move(entry);
  // The name is read from the table because the move has emptied the parameter.
  ArrayIndex.Add(ArrayTable[size_t(ArrayCount)].Name, ArrayCount);
  return ArrayCount;
}

int32_t FindArrayNewest(const std::string& upperName) { return ArrayIndex.Newest(upperName); }

const int32_t* ArrayNewestPlace(const std::string& upperName) {
  return ArrayIndex.NewestPlace(upperName);
}

int32_t OlderArrayOfName(int32_t index) { return ArrayIndex.Older(index); }

void RenameArray(int32_t index, const std::string& upperName) {
  ArrayTable[size_t(index)].Name = upperName;
  // A dead entry (one a deeper frame handed back) is in no lookup.
  if (index <= ArrayCount) ArrayIndex.Rename(index, upperName);
  NoteVarTableChanged();
}

void RemoveArraysAbove(int32_t arrayMark) {
  // Goes from the newest down, so ArrayCount names the entry being removed. With 5 live arrays and
  // a mark of 3, entries 5 and 4 go; the table itself keeps its length.
  for (; ArrayCount > arrayMark; --ArrayCount) ArrayIndex.Remove(ArrayCount);
}

void ClearArrayIndex() { ArrayIndex.Clear(); }

bool ArrayDeclaredInFrame(const std::string& upperName) {
  return FindArrayNewest(upperName) > FrameArrayMark();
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

// Entries that share this storage see the new length too. Count is left to the caller, and
// shrinking does not release the blocks of memory-area elements.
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

void SetTextElements(TArrStorage& storage, std::vector<std::string>&& texts) {
  // Built aside and swapped in, so a failed allocation of this vector leaves the old elements
  // untouched.
  std::vector<TVarText> elements(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) elements[i].Take(texts[i]);
  storage.StrArr.swap(elements);
  texts.clear();
}
