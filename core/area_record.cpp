// The block handling of memory-area records: release, copy with a block of
// its own, and new array elements from the template.
#include "core/area_record.h"

#include <cstring>

#include "core/arrays.h"
#include "core/low_blocks.h"

// Keeps one owner per block: FreeBlock names the block a record must release, while Address may
// merely point at bytes held elsewhere. Copying an owning record duplicates its block; copying any
// other shares the address and clears FreeBlock, so releasing the copy frees nothing.
void ReleaseAreaBlock(Bereich& area) {
  if (area.FreeBlock != 0) FreeLowBlock(area.FreeBlock);
  area = Bereich{};
}

bool OwnsAreaBlock(const Bereich& area) {
  return area.Address != 0 && area.Address == area.FreeBlock && IsLowBlock(area.FreeBlock);
}

bool CopyAreaRecord(const Bereich& source, Bereich& target) {
  if (!OwnsAreaBlock(source)) {
    target = source;
    target.FreeBlock = 0;
    return true;
  }
  const uint32_t block = AllocateLowBlock(source.Size < 0 ? 0 : source.Size);
  if (block == 0) {
    target = Bereich{};
    return false;
  }
  if (source.Size > 0)
    std::memcpy(reinterpret_cast<void*>(uintptr_t(block)),
                reinterpret_cast<const void*>(uintptr_t(source.Address)), size_t(source.Size));
  // This also copies the source's addresses, so both must be replaced next, or two records would
  // release one block.
  target = source;
  target.Address = target.FreeBlock = block;
  return true;
}

bool CreateElementBlock(char kind, int32_t size, int32_t structIndex, Bereich& element) {
  element = Bereich{};
  element.Kind = kind;
  element.Size = size;
  element.StructIndex = structIndex;
  // An element without a size succeeds with both addresses 0 and its kind and structure index set.
  if (size <= 0) return true;
  const uint32_t block = AllocateLowBlock(size);
  if (block == 0) {
    element = Bereich{};
    return false;
  }
  element.Address = element.FreeBlock = block;
  return true;
}

bool CreateElementBlock(const TVarArr& array, Bereich& element) {
  return CreateElementBlock(array.ElemKind, array.ElemSize, array.ElemStruct, element);
}
