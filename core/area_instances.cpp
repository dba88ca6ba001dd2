// Instances of structures and classes in memory areas, and the byte copy
// between areas.
#include "core/area_instances.h"

#include <cstring>

#include "core/arrays.h"
#include "core/call_frames.h"
#include "core/error_reporting.h"
#include "core/low_blocks.h"
#include "core/message_table.h"
#include "core/structures.h"
#include "core/variables.h"

// Gives areas their instance blocks, copies bytes between blocks and readies a returned area for
// its receiver. Addresses are plain integers, turned into pointers only after an allocation
// succeeded or the range was checked. HandBackArea looks for an owner among the variables and
// arrays above the current frame's marks, so it has to run while the frame and its locals still
// stand.
bool GiveAreaInstance(Bereich& area, int32_t structIndex) {
  const int32_t size =
      structIndex >= 1 && structIndex <= StructCount ? StructTable[size_t(structIndex)].Size : 0;
  const char kind =
      structIndex >= 1 && structIndex <= StructCount ? StructTable[size_t(structIndex)].Kind : 'b';
  // The area's own block is reused; an address it merely stands for is
  // never resized.
  uint32_t block = IsLowBlock(area.FreeBlock) ? ResizeLowBlock(area.FreeBlock, size)
                                              : AllocateLowBlock(size);
  if (block == 0) {
    // A failed resize can leave the old block live; it is freed here because clearing the record
    // drops the last address the area holds for it.
    if (IsLowBlock(area.FreeBlock)) FreeLowBlock(area.FreeBlock);
    area = Bereich{};
    RaiseError(Err::AreaVarNoMemory, "");
    return false;
  }
  if (size > 0) std::memset(reinterpret_cast<void*>(uintptr_t(block)), 0, size_t(size));
  area.Address = area.FreeBlock = block;
  area.Size = size;
  area.StructIndex = structIndex;
  area.Kind = kind;
  return true;
}

bool CopyAreaBytes(uint64_t target, uint64_t source, int64_t length, const std::string& detail) {
  // Handled before the casts below, which would turn a length of -1 into a huge unsigned range.
  if (length <= 0) return true;
  if (!IsWritableRange(target, uint64_t(length)) || !IsReadableRange(source, uint64_t(length))) {
    RaiseError(Err::AreaBounds, detail);
    return false;
  }
  // The ranges may overlap, as when an area is assigned to itself, so memcpy would not do.
  std::memmove(reinterpret_cast<void*>(uintptr_t(target)),
               reinterpret_cast<const void*>(uintptr_t(source)), size_t(length));
  return true;
}

namespace {

// Whether a simple variable or an array element above the current frame's
// marks owns the block.
bool OwnedByFrameLocal(uint32_t block) {
  for (int32_t v = FrameVarMark() + 1; v <= VarCount && size_t(v) < VarTable.size(); ++v) {
    const TVar& var = VarTable[size_t(v)];
    if (var.TypeChar == TypeChar::Area && var.Cell && var.Cell->Area.FreeBlock == block) return true;
  }
  for (int32_t a = FrameArrayMark() + 1; a <= ArrayCount && size_t(a) < ArrayTable.size(); ++a) {
    const TVarArr& array = ArrayTable[size_t(a)];
    // Elements of a borrowed array do not count as the frame's own; a block found only there is
    // copied.
    if (array.TypeChar != TypeChar::Area || array.IsBorrowed || !array.Storage) continue;
    for (const Bereich& element : array.Storage->PtrArr)
      if (element.FreeBlock == block) return true;
  }
  return false;
}

}  // namespace

void HandBackArea(TParStack& p, TRPar& r) {
  if (r.ValueType == VT_MEMBERAREA) return;
  if (r.AreaKind != 'b' && r.AreaKind != 's' && r.AreaKind != 'o') return;
  const uint32_t block = uint32_t(r.IntValue);
  if (block == 0 || OwnedByFrameLocal(block)) return;
  const int64_t size = r.AreaSize > 0 ? r.AreaSize : 0;
  if (!IsReadableRange(block, uint64_t(size))) return;
  const uint32_t copy = AllocateLowBlock(size);
  if (copy == 0) {
    RaiseError(Err::AreaVarNoMemory, "");
    return;
  }
  if (size > 0)
    std::memcpy(reinterpret_cast<void*>(uintptr_t(copy)), reinterpret_cast<const void*>(uintptr_t(block)),
                size_t(size));
  // Every numeric form of the result, and slot 0, must name the copy, or a reader of one of them
  // would still get the owner's block.
  r.IntValue = int32_t(copy);
  r.Int64Value = copy;
  r.FloatValue = copy;
  p.Slots[0].Int64 = copy;
}
