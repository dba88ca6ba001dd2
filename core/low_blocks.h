// Memory blocks whose addresses a program sees (memory areas and the blocks
// DIM gives integer variables). They come from address space reserved below
// 2 GiB, so every address fits a 32-bit "&" variable, and the allocator keeps
// a register of the blocks it handed out: only those can be resized or
// freed, and freeing one twice does nothing.
#pragma once
#include <cstddef>
#include <cstdint>

// A zero-filled block of size bytes (0 allowed: a block of its own all the
// same); 0 when size is negative or memory is exhausted.
uint32_t AllocateLowBlock(int64_t size);

// Gives the block the new size, keeping the bytes up to the smaller size
// (bytes added are not cleared). The block may move; returns its address, or
// 0 when the block is not a live block of this allocator, the size is
// negative or memory is exhausted (the block is then unchanged).
uint32_t ResizeLowBlock(uint32_t block, int64_t size);

// Frees a live block; false (nothing done) for any other address.
bool FreeLowBlock(uint32_t block);

// Whether the address is the start of a live block of this allocator.
bool IsLowBlock(uint32_t block);

// Size of a live block, -1 for any other address.
int64_t LowBlockSize(uint32_t block);

// Whether length bytes from address may be written: inside one live block,
// or else committed writable memory of the process.
bool IsWritableRange(uint64_t address, uint64_t length);

// Whether length bytes from address lie inside one live block (its size the
// bound); memory of the process outside the blocks does not count.
bool IsInsideLiveBlock(uint64_t address, uint64_t length);

// Whether length bytes from address may be read: inside a live block's
// storage, or else committed memory that is not guarded or inaccessible.
bool IsReadableRange(uint64_t address, uint64_t length);

// IsReadableRange and IsWritableRange for a range the caller expects in the
// block that starts at `block` (a memory area's own block, a member at its
// offset): the same answers, found without a search of the register while
// that block is live and holds the range's start.
bool IsReadableInIndexedBlock(uint32_t block, uint64_t address, uint64_t length);
bool IsWritableInIndexedBlock(uint32_t block, uint64_t address, uint64_t length);

// A live block as the allocator's index of blocks by start knows it; in
// KnownBlockSlots, the blocks found last, one slot per start (index
// (start >> 4) & KnownBlockMask), written by the allocator alone. The checks
// below answer from there inline, and from the index otherwise.
struct TKnownBlock {
  uint32_t Start = 0;  // 0: empty
  uint32_t Capacity = 0;
  uint32_t Size = 0;  // sizes stop below 2 GiB
};
extern TKnownBlock* KnownBlockSlots;
extern size_t KnownBlockMask;

inline bool IsReadableInBlock(uint32_t block, uint64_t address, uint64_t length) {
  const TKnownBlock& known = KnownBlockSlots[(block >> 4) & KnownBlockMask];
  if (known.Start == block && block != 0 && length != 0 && address >= block &&
      address + length <= uint64_t(block) + known.Capacity)
    return true;
  return IsReadableInIndexedBlock(block, address, length);
}
inline bool IsWritableInBlock(uint32_t block, uint64_t address, uint64_t length) {
  const TKnownBlock& known = KnownBlockSlots[(block >> 4) & KnownBlockMask];
  if (known.Start == block && block != 0 && length != 0 && address >= block &&
      address < uint64_t(block) + known.Capacity)
    return address + length <= uint64_t(block) + known.Size;
  return IsWritableInIndexedBlock(block, address, length);
}
