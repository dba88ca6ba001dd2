// The memory-area record: the value cell of a "#" variable and the element of
// a memory-area array, and the handling of the block a record owns: the
// release, a copy with a block of its own, and the creation of a new array
// element's block from the array's template.
#pragma once
#include <cstdint>

struct TVarArr;

struct Bereich {
  char Kind = ' ';          // ' ' no block, 'b' plain block, 's' structure, 'o' object
  uint32_t Address = 0;     // block the area stands for; 0 = not DIMensioned
  uint32_t FreeBlock = 0;   // block that DISPOSE releases; 0 when owned elsewhere
  int32_t Size = 0;         // bytes of the block
  int32_t StructIndex = 0;  // structure or class index, -1 for a plain block
};

// Releases the block the area owns (FreeBlock, when it is a live block of
// the low-block allocator) and leaves the record empty: kind ' ', all other
// fields 0. A block owned elsewhere is never freed.
void ReleaseAreaBlock(Bereich& area);

// Whether the area owns the block it stands for (Address equals FreeBlock,
// and that is a live block).
bool OwnsAreaBlock(const Bereich& area);

// Makes target a copy of source that shares no block with it: when source
// owns its block, target gets a new block of source.Size bytes holding the
// same bytes; otherwise target refers to the same address without owning
// it (FreeBlock 0). Whatever target held before is overwritten, not
// released. False when the new block cannot be allocated; target is then
// empty (kind ' ').
bool CopyAreaRecord(const Bereich& source, Bereich& target);

// Gives a new element of a memory-area array its record from the template:
// Kind, Size and StructIndex from kind, size and structIndex, and, when size
// is above 0, a new zero-filled block as Address and FreeBlock. Whatever
// element held before is overwritten. False when the block cannot be
// allocated; the element is then empty (kind ' ').
bool CreateElementBlock(char kind, int32_t size, int32_t structIndex, Bereich& element);
// The same with the template of the array (ElemKind, ElemSize, ElemStruct).
bool CreateElementBlock(const TVarArr& array, Bereich& element);
