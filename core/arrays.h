// The array table: static arrays of up to three dimensions, dynamic
// one-dimensional arrays and hash arrays, each with its elements in a
// separately held storage that whole-array parameters share.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/area_record.h"
#include "core/variable_text.h"
#include "core/variables.h"

// One entry of a hash array. Its value is held as a string variable's
// text: shared with its copies and with the value that reads it.
struct THashStr {
  std::string Key;
  TVarText Value;
};

// The elements of one array; only the vector of the array's type is used.
// Texts (of string arrays and hash values) are held as string variables'
// texts: a plain copy shares a long text, a value may hold a counted share
// of one, and the program may hold the address of one (ADDR). Elements
// move and go away freely: a value's share keeps what it read.
struct TArrStorage {
  TArrStorage() = default;
  TArrStorage(const TArrStorage&) = delete;
  TArrStorage& operator=(const TArrStorage&) = delete;

  std::vector<int32_t> IntArr;   // "%" and "&"
  std::vector<TVarText> StrArr;
  std::vector<double> DblArr;
  std::vector<Bereich> PtrArr;   // "#"
  std::vector<int64_t> QudArr;   // 0xB2
  std::vector<float> F32Arr;     // 0xB3
  std::vector<THashStr> ASSArr;  // hash
  std::vector<std::wstring> WidArr;  // 0xB5
};

struct TVarArr {
  std::string Name;          // upper-cased, plain
  int32_t Bound1 = 0;        // highest index of each dimension (static arrays)
  int32_t Bound2 = 0;
  int32_t Bound3 = 0;
  int32_t Count = 0;         // element count (dynamic: refreshed on reads)
  bool IsDynamic = false;
  bool IsBorrowed = false;   // the storage belongs to another entry
  char ElemKind = ' ';       // memory-area arrays: template of new elements
  int32_t ElemSize = 0;
  int32_t ElemStruct = 0;
  char TypeChar = ' ';       // the double quote marks a hash array
  std::shared_ptr<TArrStorage> Storage;
};

// Where the element at indexes i, j and k lies in a static array's storage,
// the first index running fastest; the caller checks the indexes against
// the bounds.
inline int64_t ElementOffset(const TVarArr& a, int64_t i, int64_t j, int64_t k) {
  const int64_t b1 = int64_t(a.Bound1) + 1, b2 = int64_t(a.Bound2) + 1;
  return b1 * b2 * k + b1 * j + i;
}

// Entries 1..ArrayCount are live; entry 0 is never used.
extern std::vector<TVarArr> ArrayTable;
extern int32_t ArrayCount;

// Appends an array entry with a new empty storage and returns its index.
int32_t AddArray(const std::string& upperName, char typeChar, bool isDynamic);
// Appends a prepared entry (its storage already made) and returns its index.
int32_t AppendArray(TVarArr&& entry);
// Newest array of that name (upper-cased), 0 if none; answered by an index
// by name, like FindVarNewest.
int32_t FindArrayNewest(const std::string& upperName);
// The next older live array of the same name as the live entry index, 0 if
// none.
int32_t OlderArrayOfName(int32_t index);
// Gives the entry index a new name (an array handed back by RETURN loses
// its own).
void RenameArray(int32_t index, const std::string& upperName);
// Takes the arrays above arrayMark out of the lookups by name and sets
// ArrayCount back to the mark (CutTablesBack; their storage is released
// there first).
void RemoveArraysAbove(int32_t arrayMark);
// Empties the index by name of the arrays (ResetVariableTables).
void ClearArrayIndex();
// FindArrayNewest for a lookup made again and again, read from the place
// of the name in the index (see FindVarRemembered).
const int32_t* ArrayNewestPlace(const std::string& upperName);
inline int32_t FindArrayRemembered(const std::string& upperName, TVarLookup& memo) {
  if (memo.Epoch != NameIndexEpoch) {
    memo.Newest = ArrayNewestPlace(upperName);
    memo.Epoch = NameIndexEpoch;
  }
  return *memo.Newest;
}
// Whether the current frame already holds an array of that name.
bool ArrayDeclaredInFrame(const std::string& upperName);

// Current number of elements in the entry's storage.
int32_t GetArrayLength(const TVarArr& array);
// Sets the number of elements; new ones are empty or zero (memory-area
// elements: kind ' ', all other fields 0). Throws std::bad_alloc.
void ResizeArrayStorage(TVarArr& array, size_t length);

// Makes the texts the string elements of the storage, taken over with their
// storage (the elements it held before are dropped).
void SetTextElements(TArrStorage& storage, std::vector<std::string>&& texts);
