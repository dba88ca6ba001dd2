// The statements that manage memory areas: DIM allocates or resizes the
// block of a "#" variable, of an integer variable holding a block address or
// of every element of a memory-area array; DISPOSE releases blocks; SETSIZE
// sets the length of a dynamic array and makes the blocks of new area
// elements. Only blocks the interpreter allocated and still owns are ever
// resized or released.
#include <cstring>
#include <new>

#include "core/activation.h"
#include "core/area_record.h"
#include "core/arrays.h"
#include "core/codes/handlers.h"
#include "core/declarations.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/syntax.h"
#include "core/low_blocks.h"
#include "core/message_table.h"
#include "core/scrambler.h"
#include "core/statement_state.h"
#include "core/structures.h"
#include "core/text_helpers.h"
#include "core/variables.h"

namespace {

// What DIM gives: a byte size, or the size, kind and index of a structure.
struct TDimSize {
  int64_t Size = 0;
  char Kind = 'b';
  int32_t StructIndex = -1;
};

TDimSize ReadDimSize(const TParStack& params, const std::string& sizeText) {
  TDimSize result;
  if (!sizeText.empty() && (static_cast<unsigned char>(sizeText[0]) > 64 || sizeText[0] == '?')) {
    const std::string upper = UpcasedVarName(sizeText);
    for (int32_t i = StructCount; i >= 1; --i) {
      if (StructTable[size_t(i)].Name != upper) continue;
      result.Size = StructTable[size_t(i)].Size;
      result.Kind = StructTable[size_t(i)].Kind;
      result.StructIndex = i;
      return result;
    }
  }
  StatementArgs = sizeText;
  EvalParam(params, TermRest, EvalMode::Any);
  result.Size = EvalResult.IntValue;
  return result;
}

// A zero-filled block of size bytes for a record without a block at its
// address: its own block when it still has one (after A# = 0), else a new
// one. 0 when memory is exhausted.
uint32_t FreshBlock(uint32_t ownBlock, int64_t size) {
  if (!IsLowBlock(ownBlock)) return AllocateLowBlock(size);
  const uint32_t block = ResizeLowBlock(ownBlock, size);
  if (block != 0 && size > 0) std::memset(reinterpret_cast<void*>(uintptr_t(block)), 0, size_t(size));
  return block;
}

// DIM of one area record. False when the record's address is a block the
// interpreter does not own (error 121 for the caller) or memory ran out
// (the record is empty then).
enum class TDimOutcome { Done, NotOwned, NoMemory };
TDimOutcome DimArea(Bereich& area, const TDimSize& dim) {
  uint32_t block = 0;
  if (area.Address != 0) {
    if (!OwnsAreaBlock(area)) return TDimOutcome::NotOwned;
    block = ResizeLowBlock(area.Address, dim.Size);
  } else {
    block = FreshBlock(area.FreeBlock, dim.Size);
  }
  if (block == 0) {
    ReleaseAreaBlock(area);
    return TDimOutcome::NoMemory;
  }
  area.Address = area.FreeBlock = block;
  area.Size = int32_t(dim.Size);
  area.StructIndex = dim.StructIndex;
  area.Kind = dim.Kind;
  return TDimOutcome::Done;
}

void DimArray(const std::string& arrayName, const TDimSize& dim) {
  int32_t index = 0;
  for (int32_t i = FindArrayNewest(arrayName); i > 0 && index == 0; i = OlderArrayOfName(i))
    if (ArrayTable[size_t(i)].TypeChar == TypeChar::Area) index = i;
  if (index == 0) {
    RaiseError(Err::VarNotDeclared, arrayName);
    return;
  }
  TVarArr& a = ArrayTable[size_t(index)];
  if (a.IsDynamic) {
    a.ElemKind = dim.Kind;
    a.ElemSize = int32_t(dim.Size);
    a.ElemStruct = dim.StructIndex;
    a.Count = 0;
    return;
  }
  if (!a.Storage) return;
  bool notOwned = false, noMemory = false;
  for (Bereich& element : a.Storage->PtrArr) {
    const TDimOutcome outcome = DimArea(element, dim);
    notOwned = notOwned || outcome == TDimOutcome::NotOwned;
    noMemory = noMemory || outcome == TDimOutcome::NoMemory;
  }
  if (notOwned) RaiseError(Err::AreaExpected, arrayName);
  else if (noMemory) RaiseError(Err::AreaVarNoMemory, "");
}

// DIM of an integer variable: its value is the address of a block of its own.
void DimAddressVariable(TVar& var, const TDimSize& dim, const std::string& name) {
  TValueCell& cell = *var.Cell;
  const bool quad = var.TypeChar == TypeChar::Quad;
  const int64_t value = quad ? cell.Quad : int64_t(uint32_t(cell.Int));
  if (dim.Kind != 'b' || value < 0 || value > 0xFFFFFFFFll ||
      (value != 0 && !IsLowBlock(uint32_t(value)))) {
    RaiseError(Err::AreaExpected, name);
    return;
  }
  uint32_t block = value != 0 ? ResizeLowBlock(uint32_t(value), dim.Size) : AllocateLowBlock(dim.Size);
  if (block == 0 && value != 0) FreeLowBlock(uint32_t(value));
  if (quad) cell.Quad = block;
  else cell.Int = int32_t(block);
}

}  // namespace

void StmtDim(TInterpretState& state) {
  StatementHandled = true;
  const size_t comma = StatementArgs.find(',');
  if (comma == std::string::npos) {
    RaiseError(Err::TooFewParams, "");
    return;
  }
  const std::string name = UpcasedVarName(TrimmedIfBlanks(StatementArgs.substr(0, comma)));
  const std::string sizeText = TrimmedIfBlanks(StatementArgs.substr(comma + 1));
  const TDimSize dim = ReadDimSize(state.Params, sizeText);
  if (dim.Size < 0) {
    RaiseError(Err::NegativeElements, "");
    return;
  }
  if (name.size() >= 2 && name.compare(name.size() - 2, 2, "[]") == 0) {
    std::string arrayName = name.substr(0, name.size() - 2);
    UpcaseVarName(arrayName);
    DimArray(arrayName, dim);
    return;
  }
  const int32_t index = FindVarNewest(ScrambleName(name));
  if (index == 0) {
    RaiseError(Err::VarNotDeclared, name);
    return;
  }
  TVar& var = VarTable[size_t(index)];
  if (!var.Cell) return;
  switch (var.TypeChar) {
    case TypeChar::Area: {
      Bereich& area = var.Cell->Area;
      if (area.Address != 0 && dim.Kind != 'b') {
        RaiseError(Err::AreaAlreadyDimensioned, "");
        return;
      }
      const TDimOutcome outcome = DimArea(area, dim);
      if (outcome == TDimOutcome::NotOwned) RaiseError(Err::AreaExpected, name);
      if (outcome == TDimOutcome::NoMemory) RaiseError(Err::AreaVarNoMemory, "");
      return;
    }
    case TypeChar::Int:
    case TypeChar::Long:
    case TypeChar::Quad: DimAddressVariable(var, dim, name); return;
    default: RaiseError(Err::AreaExpected, name); return;
  }
}

namespace {

// Releases what the record owns and empties it; a record that only refers
// to a block stays as it is.
void DisposeArea(Bereich& area) {
  if (area.FreeBlock != 0) ReleaseAreaBlock(area);
}

// DISPOSE of a simple variable; false when no variable of the name exists.
bool DisposeVariable(const TLeseVar& item) {
  const std::string key = ScrambleName(item.Name);
  for (int32_t v = FindVarNewest(key); v > 0; v = OlderVarOfName(v)) {
    TVar& var = VarTable[size_t(v)];
    if (!var.Cell) continue;
    switch (var.TypeChar) {
      case TypeChar::Area: DisposeArea(var.Cell->Area); return true;
      case TypeChar::Int:
      case TypeChar::Long:
      case TypeChar::Quad: {
        const bool quad = var.TypeChar == TypeChar::Quad;
        const int64_t value = quad ? var.Cell->Quad : int64_t(uint32_t(var.Cell->Int));
        if (value == 0) return true;
        if (value > 0xFFFFFFFFll || value < 0 || !FreeLowBlock(uint32_t(value))) {
          RaiseError(Err::AreaExpected, item.Name);
          return true;
        }
        if (quad) var.Cell->Quad = 0;
        else var.Cell->Int = 0;
        return true;
      }
      default: RaiseError(Err::AreaExpected, item.Name); return true;
    }
  }
  return false;
}

// DISPOSE of name[] or name[i, j, k]; false when no array of the name exists.
bool DisposeArrayItem(const TParStack& params, const TLeseVar& item) {
  const int32_t index = FindArrayNewest(item.Name);
  if (index == 0) return false;
  if (ArrayTable[size_t(index)].TypeChar != TypeChar::Area) {
    RaiseError(Err::AreaExpected, item.Name);
    return true;
  }
  if (item.Dims == "*") {
    TVarArr& a = ArrayTable[size_t(index)];
    if (a.Storage)
      for (Bereich& element : a.Storage->PtrArr) DisposeArea(element);
    return true;
  }
  int32_t indexes[3];
  if (!EvalItemSubscripts(params, item.Dims, indexes)) return true;
  TVarArr& a = ArrayTable[size_t(index)];
  const int64_t pos = ElementOffset(a, indexes[0], indexes[1], indexes[2]);
  const int64_t length = a.Storage ? int64_t(a.Storage->PtrArr.size()) : 0;
  if (indexes[0] < 0 || indexes[1] < 0 || indexes[2] < 0 || pos >= length) {
    RaiseError(Err::NoSuchElement, "");
    return true;
  }
  DisposeArea(a.Storage->PtrArr[size_t(pos)]);
  return true;
}

}  // namespace

void StmtDispose(TInterpretState& state) {
  StatementHandled = true;
  std::string text = TrimmedIfBlanks(StatementArgs);
  StatementArgs.clear();
  if (text.empty()) {
    RaiseError(Err::TooFewParams, "");
    return;
  }
  // "*" is accepted and releases nothing.
  if (Trim(text) == "*") return;
  UpcaseVarName(text);
  LastItemFlag = 0;
  TLeseVar item;
  bool found = false;
  while (!LastItemFlag) {
    if (!ParseDeclItem(text, false, std::string(), item)) return;
    const uint8_t last = LastItemFlag;
    found = item.IsArray ? DisposeArrayItem(state.Params, item) : DisposeVariable(item);
    LastItemFlag = last;
    if (ErrorNumber != 0 && found) return;
  }
  if (!found) RaiseError(Err::VarNotDeclared, item.Name);
}

void StmtSetSize(TInterpretState& state) {
  StatementHandled = true;
  EvalParam(state.Params, ',', EvalMode::WholeArray);
  const int32_t index = EvalResult.IntValue;
  const bool isArray = EvalResult.ValueType == VT_WHOLEARRAY;
  EvalParam(state.Params, TermRest, EvalMode::Any);
  const int32_t count = EvalResult.IntValue;
  if (!isArray || index < 1 || index > ArrayCount) return;
  TVarArr& a = ArrayTable[size_t(index)];
  if (!a.IsDynamic) {
    RaiseError(Err::ArrayNotDynamic, "");
    return;
  }
  if (count < 0) {
    RaiseError(Err::NegativeElements, "");
    return;
  }
  const size_t oldLength = size_t(GetArrayLength(a));
  try {
    ResizeArrayStorage(a, size_t(count));
  } catch (const std::bad_alloc&) {
    RaiseError(Err::ArrayMemoryExhausted, "");
    return;
  }
  a.Count = count;
  if (a.TypeChar != TypeChar::Area) return;
  bool allocated = true;
  for (size_t i = oldLength; i < size_t(count); ++i)
    allocated = CreateElementBlock(a, a.Storage->PtrArr[i]) && allocated;
  if (!allocated) RaiseError(Err::AreaVarNoMemory, "");
}
