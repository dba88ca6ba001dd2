// The memory-area record: the value cell of a "#" variable and the element of
// a memory-area array. The statements that allocate, resize and release
// blocks live with the memory areas; the tables only hold the record.
#pragma once
#include <cstdint>

struct Bereich {
  char Kind = ' ';          // ' ' no block, 'b' plain block, 's' structure, 'o' object
  uint32_t Address = 0;     // block the area stands for; 0 = not DIMensioned
  uint32_t FreeBlock = 0;   // block that DISPOSE releases; 0 when owned elsewhere
  int32_t Size = 0;         // bytes of the block
  int32_t StructIndex = 0;  // structure or class index, -1 for a plain block
};

// Releases the block the area owns (FreeBlock) and leaves the record empty:
// kind ' ', all other fields 0.
void ReleaseAreaBlock(Bereich& area);
