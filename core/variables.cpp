// The simple-variable table, its lookups and the release of frame entries.
#include "core/variables.h"

#include <new>

#include "core/arrays.h"
#include "core/call_frames.h"
#include "core/error_reporting.h"
#include "core/low_cells.h"
#include "core/message_table.h"
#include "core/name_index.h"
#include "core/scrambler.h"
#include "core/short_text_copy.h"
#include "core/text_helpers.h"
#include "core/values.h"

static_assert(sizeof(TValueCell) <= LowCellSize, "a value cell must fit a low cell");

uint8_t LastItemFlag = 0;
std::vector<TVar> VarTable(1);
int32_t VarCount = 0;
uint32_t VarTableShape = 1;
uint32_t LastVarTableShape = 1;

namespace {
// The live entries of VarTable by scrambled name.
TNameIndex VarIndex;
}  // namespace

void UpcaseVarName(std::string& name) { UpcaseNameInPlace(name); }

std::string UpcasedVarName(std::string name) {
  UpcaseNameInPlace(name);
  return name;
}

namespace {

TValueCell* NewCell(char typeChar) {
  TValueCell* cell = new (AllocateLowCell()) TValueCell;
  switch (typeChar) {
    case TypeChar::String: new (&cell->Str) TVarText(); break;
    case TypeChar::Wide: new (&cell->Wide) std::wstring(); break;
    case TypeChar::Area: new (&cell->Area) Bereich(); break;
    default: break;  // numbers: the zero-filled cell is their zero
  }
  return cell;
}

void DeleteCell(TValueCell* cell, char typeChar) {
  if (!cell) return;
  if (typeChar == TypeChar::String) {
    cell->Str.~TVarText();
  }
  else if (typeChar == TypeChar::Wide) cell->Wide.~basic_string();
  cell->~TValueCell();
  ReleaseLowCell(cell);
}

// Cuts an upper-cased reference before its last top-level "[".
void CutSubscript(std::string& name) {
  const int b = LastPosTopLevel('[', name);
  if (b > 0) name.resize(size_t(b - 1));
}

int32_t FindArrayOfTypeNewest(const std::string& upperName, char typeChar) {
  for (int32_t i = FindArrayNewest(upperName); i > 0; i = OlderArrayOfName(i))
    if (ArrayTable[size_t(i)].TypeChar == typeChar) return i;
  return 0;
}

int32_t FindVarOfTypeNewest(const std::string& scrambledName, char typeChar) {
  for (int32_t i = FindVarNewest(scrambledName); i > 0; i = OlderVarOfName(i))
    if (VarTable[size_t(i)].TypeChar == typeChar) return i;
  return 0;
}

}  // namespace

int32_t AddVariable(const std::string& upperName, char typeChar) {
  return AddScrambledVariable(ScrambleName(upperName), typeChar);
}

int32_t AddScrambledVariable(const std::string& scrambledName, char typeChar,
                             TFrameShapeStep* step) {
  TValueCell* cell = NewCell(typeChar);
  const uint32_t frameBefore = FrameShape();
  ++VarCount;
  // The table only grows: an entry above VarCount is one a frame left, and
  // taking it again reuses its name's storage.
  if (VarTable.size() <= size_t(VarCount)) VarTable.resize(size_t(VarCount) + 1);
  TVar& var = VarTable[size_t(VarCount)];
  const uint32_t before = VarTableShape;
  var.Cell = cell;
  if (var.ShapeAfter != 0 && var.ShapeBefore == before && var.TypeChar == typeChar &&
      SameText(var.Name, scrambledName)) {
    // The entry's last declaration, made again from the same shape: the
    // entry was last entered in the index under this name.
    VarTableShape = var.ShapeAfter;
    VarIndex.AddAgain(var.Name, VarCount);
  } else {
    CopyShortText(var.Name, scrambledName);
    var.TypeChar = typeChar;
    NoteVarTableChanged();
    var.ShapeBefore = before;
    var.ShapeAfter = VarTableShape;
    VarIndex.Add(var.Name, VarCount);
  }
  if (step && step->After != 0 && step->Before == frameBefore) {
    FrameShape() = step->After;
  } else {
    NoteFrameChanged();
    if (step) *step = TFrameShapeStep{frameBefore, FrameShape()};
  }
  return VarCount;
}

void ResetVariableValue(TVar& var) {
  TValueCell& c = *var.Cell;
  switch (var.TypeChar) {
    case TypeChar::String:
      c.Str.Clear();
      break;
    case TypeChar::Wide: ClearText(c.Wide); break;
    case TypeChar::Int:
    case TypeChar::Long: c.Int = 0; break;
    case TypeChar::Single: c.Single = 0; break;
    case TypeChar::Float: c.Float = 0; break;
    case TypeChar::Quad: c.Quad = 0; break;
    default: break;
  }
}

int32_t FindVarNewest(const std::string& scrambledName) { return VarIndex.Newest(scrambledName); }

const int32_t* VarNewestPlace(const std::string& scrambledName) {
  return VarIndex.NewestPlace(scrambledName);
}

int32_t OlderVarOfName(int32_t index) { return VarIndex.Older(index); }

bool VarDeclaredInFrame(const std::string& upperName) {
  return ScrambledVarInFrame(ScrambleName(upperName));
}

bool ScrambledVarInFrame(const std::string& scrambled) {
  return FindVarNewest(scrambled) > FrameVarMark();
}

void FindVariable(std::string& text, TFindeVar& result) {
  result = TFindeVar{};
  if (text.empty()) return;
  const int p = PosTopLevel(',', text);
  if (p == 1) {
    LastItemFlag = 1;  // the list cannot be taken apart further
    RaiseError(Err::BadVarName, "");
    return;
  }
  std::string item;
  if (p == 0 || size_t(p) == text.size()) {
    item = Trim(text);
    LastItemFlag = 1;
    text.clear();
  } else {
    item = Trim(text.substr(0, size_t(p - 1)));
    text.erase(0, size_t(p));
  }
  if (!item.empty() && item.back() == ']') {
    const size_t b = item.find('[');
    if (b == std::string::npos || b < 1) {
      RaiseError(Err::BadVarName, item);
      return;
    }
    result.Name = Trim(item.substr(0, b));
    UpcaseVarName(result.Name);
    result.IsArray = true;
    // The oldest entry of the name in the current frame.
    const int32_t mark = FrameArrayMark();
    int32_t found = FindArrayNewest(result.Name);
    if (found > mark) {
      for (int32_t i = OlderArrayOfName(found); i > mark; i = OlderArrayOfName(i)) found = i;
      result.TypeChar = ArrayTable[size_t(found)].TypeChar;
      result.Index = found;
      return;
    }
  } else {
    result.Name = item;
    UpcaseVarName(result.Name);
    const int32_t mark = FrameVarMark();
    int32_t found = FindVarNewest(ScrambleName(result.Name));
    if (found > mark) {
      for (int32_t i = OlderVarOfName(found); i > mark; i = OlderVarOfName(i)) found = i;
      result.TypeChar = VarTable[size_t(found)].TypeChar;
      result.Index = found;
      return;
    }
  }
  RaiseError(Err::VarNotDeclared, result.Name);
}

char GetVarType(const std::string& name) {
  std::string upper = name;
  UpcaseVarName(upper);
  CutSubscript(upper);
  const int32_t v = FindVarNewest(ScrambleName(upper));
  if (v > 0) return VarTable[size_t(v)].TypeChar;
  const int32_t a = FindArrayNewest(upper);
  if (a > 0) return ArrayTable[size_t(a)].TypeChar;
  return TypeChar::None;
}

bool IsVarOfType(const std::string& name, char typeChar) {
  std::string upper = name;
  UpcaseVarName(upper);
  CutSubscript(upper);
  return FindVarOfTypeNewest(ScrambleName(upper), typeChar) > 0 ||
         FindArrayOfTypeNewest(upper, typeChar) > 0;
}

bool IsAreaMemberRefUpper(const std::string& upperText) {
  const int d = LastPosTopLevel('.', upperText);
  if (d == 1) return true;
  if (d == 0) return false;
  std::string base = upperText.substr(0, size_t(d - 1));
  CutSubscript(base);
  return FindVarOfTypeNewest(ScrambleName(base), TypeChar::Area) > 0 ||
         FindArrayOfTypeNewest(base, TypeChar::Area) > 0;
}

bool IsAreaMemberRef(const std::string& text) {
  std::string upper = text;
  UpcaseVarName(upper);
  return IsAreaMemberRefUpper(upper);
}

void CutTablesBack(int32_t varMark, int32_t arrayMark) {
  if (varMark < 0) varMark = 0;
  if (arrayMark < 0) arrayMark = 0;
  // A frame that declared nothing leaves the tables as they were: the
  // indices found before stay right.
  if (VarCount <= varMark && ArrayCount <= arrayMark) return;
  NoteVarTableChanged();
  // Each variable in one step, newest first: each entry taken out of the
  // index is the newest of its name.
  for (; VarCount > varMark; --VarCount) {
    TVar& v = VarTable[size_t(VarCount)];
    DeleteCell(v.Cell, v.TypeChar);  // an area's block stays: DISPOSE releases it
    v.Cell = nullptr;
    VarIndex.Remove(VarCount);
  }
  // A borrowed entry only lets go of its share; the elements die with the
  // last entry that holds them.
  for (int32_t i = arrayMark + 1; i <= ArrayCount && size_t(i) < ArrayTable.size(); ++i)
    ArrayTable[size_t(i)].Storage.reset();
  RemoveArraysAbove(arrayMark);
}

void ResetVariableTables() {
  while (CallDepth > 0) UndoCallFrameVariables();
  CutTablesBack(0, 0);
  VarIndex.Clear();
  ClearArrayIndex();
  NoteVarTableChanged();
}
