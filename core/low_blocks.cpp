// The low-block allocator: blocks up to 64 KiB come from power-of-two size
// classes carved out of regions reserved below 2 GiB; larger blocks get a
// low reservation of their own. A register of the live blocks (start ->
// size and capacity) lets resize and free refuse every other address; an
// index of the live blocks by their start answers the range checks of a
// block whose start the caller knows without searching the register.
#include "core/low_blocks.h"

#include <windows.h>

#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace {
// The one empty slot there is until the first block is entered.
TKnownBlock NoKnownBlock;
}  // namespace

TKnownBlock* KnownBlockSlots = &NoKnownBlock;
size_t KnownBlockMask = 0;

namespace {

using NtAllocateVirtualMemoryFn = LONG(NTAPI*)(HANDLE, PVOID*, ULONG_PTR, PSIZE_T, ULONG, ULONG);

constexpr size_t RegionSize = 64u << 20;  // address space reserved per region
constexpr size_t ChunkSize = 64u << 10;   // committed at a time
constexpr int SmallestClass = 4;          // 16 bytes
constexpr int LargestClass = 16;          // 64 KiB
constexpr size_t PageSize = 4096;

struct TLowBlock {
  int64_t Size;
  int64_t Capacity;
  bool OwnReservation;  // a large block with its own reservation
};

std::map<uint32_t, TLowBlock> LiveBlocks;
std::vector<uint32_t> FreeLists[LargestClass + 1];

// Every live block of the register by its start, for the range checks of a
// block whose start the caller knows, found without searching the register
// however many blocks there are: an open-addressing table (linear probing,
// at most half full, its size a power of two) whose hash spreads every
// pattern of starts, and in front of it a copy of the blocks found last,
// one slot per start, where neighbouring blocks take neighbouring slots as
// a walk over the elements of an array reads them.
std::vector<TKnownBlock> IndexedBlocks;
size_t IndexedCount = 0;
int IndexBits = 0;  // IndexedBlocks holds 2^IndexBits slots
// The copy in front, read through KnownBlockSlots.
std::vector<TKnownBlock> NearBlocks;

size_t IndexHome(uint32_t start) {
  return size_t((uint64_t(start >> 4) * 0x9E3779B97F4A7C15ull) >> (64 - IndexBits));
}

// The index slot of the block that starts at `start`, or the empty slot
// where it would go. The table is not empty.
TKnownBlock& IndexSlot(uint32_t start) {
  const size_t mask = IndexedBlocks.size() - 1;
  size_t i = IndexHome(start);
  while (IndexedBlocks[i].Start != start && IndexedBlocks[i].Start != 0) i = (i + 1) & mask;
  return IndexedBlocks[i];
}

[[gnu::always_inline]] inline TKnownBlock& NearSlot(uint32_t start) {
  return KnownBlockSlots[(start >> 4) & KnownBlockMask];
}

// Enters a live block, or its new size.
void KnowBlock(uint32_t start, int64_t capacity, int64_t size) {
  if ((IndexedCount + 1) * 2 > IndexedBlocks.size()) {
    IndexBits = IndexedBlocks.empty() ? 12 : IndexBits + 1;
    std::vector<TKnownBlock> old(size_t(1) << IndexBits);
    old.swap(IndexedBlocks);
    for (const TKnownBlock& known : old)
      if (known.Start != 0) IndexSlot(known.Start) = known;
    // The copy in front gets a slot for every start of twice as many
    // neighbouring blocks of the smallest size, and begins empty.
    NearBlocks.assign(IndexedBlocks.size() < 16384 ? 16384 : IndexedBlocks.size(), TKnownBlock{});
    KnownBlockSlots = NearBlocks.data();
    KnownBlockMask = NearBlocks.size() - 1;
  }
  TKnownBlock& slot = IndexSlot(start);
  if (slot.Start == 0) ++IndexedCount;
  slot = TKnownBlock{start, uint32_t(capacity), uint32_t(size)};
  NearSlot(start) = slot;
}

// Takes a block out that is no longer live: the blocks after it in its run
// move back where their probing would not find them past the hole.
void ForgetKnownBlock(uint32_t start) {
  if (start == 0 || IndexedBlocks.empty()) return;
  TKnownBlock& front = NearSlot(start);
  if (front.Start == start) front = TKnownBlock{};
  const size_t mask = IndexedBlocks.size() - 1;
  TKnownBlock* hole = &IndexSlot(start);
  if (hole->Start == 0) return;
  size_t i = size_t(hole - IndexedBlocks.data());
  for (size_t j = (i + 1) & mask; IndexedBlocks[j].Start != 0; j = (j + 1) & mask) {
    const size_t home = IndexHome(IndexedBlocks[j].Start);
    // The entry at j may fill the hole at i unless its home lies after i,
    // up to j, along the run.
    const bool staysPut = i < j ? (home > i && home <= j) : (home > i || home <= j);
    if (staysPut) continue;
    IndexedBlocks[i] = IndexedBlocks[j];
    i = j;
  }
  IndexedBlocks[i] = TKnownBlock{};
  --IndexedCount;
}

// The live block that starts at `start`, from the index when the copy in
// front does not hold it (which then does); nullptr when none does.
[[gnu::noinline]] const TKnownBlock* IndexedLiveBlock(uint32_t start) {
  if (start == 0 || IndexedBlocks.empty()) return nullptr;
  const TKnownBlock& indexed = IndexSlot(start);
  if (indexed.Start != start) return nullptr;
  TKnownBlock& front = NearSlot(start);
  front = indexed;
  return &front;
}

[[gnu::always_inline]] inline const TKnownBlock* KnownLiveBlock(uint32_t start) {
  const TKnownBlock& front = NearSlot(start);
  return front.Start == start && start != 0 ? &front : IndexedLiveBlock(start);
}
char* RegionNext = nullptr;
char* RegionCommitted = nullptr;
char* RegionEnd = nullptr;

// Reserves (and with MEM_COMMIT also commits) address space whose addresses
// fit in 31 bits: the zero-bits argument, given as a mask on 64-bit Windows,
// keeps the system from placing it higher.
void* AllocateLowSpace(size_t size, ULONG type) {
  static NtAllocateVirtualMemoryFn allocate = reinterpret_cast<NtAllocateVirtualMemoryFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtAllocateVirtualMemory")));
  if (!allocate) return nullptr;
  PVOID base = nullptr;
  SIZE_T bytes = size;
  if (allocate(GetCurrentProcess(), &base, 0x7FFFFFFF, &bytes, type, PAGE_READWRITE) < 0) return nullptr;
  return base;
}

// Carves `capacity` bytes off the current region, reserving and committing
// as needed.
char* CarveSmall(size_t capacity) {
  while (RegionNext == nullptr || RegionCommitted - RegionNext < ptrdiff_t(capacity)) {
    if (RegionCommitted == RegionEnd) {
      char* base = static_cast<char*>(AllocateLowSpace(RegionSize, MEM_RESERVE));
      if (!base) return nullptr;
      RegionNext = RegionCommitted = base;
      RegionEnd = base + RegionSize;
    }
    if (!VirtualAlloc(RegionCommitted, ChunkSize, MEM_COMMIT, PAGE_READWRITE)) return nullptr;
    RegionCommitted += ChunkSize;
  }
  char* block = RegionNext;
  RegionNext += capacity;
  return block;
}

int SizeClassOf(int64_t size) {
  int c = SmallestClass;
  while ((int64_t(1) << c) < size) ++c;
  return c;
}

// A block of at least size bytes, not cleared; 0 when none can be had.
uint32_t TakeBlock(int64_t size) {
  if (size < 0 || size > 0x7FFFFFFF) return 0;
  if (size <= (int64_t(1) << LargestClass)) {
    const int c = SizeClassOf(size);
    uint32_t block = 0;
    if (!FreeLists[c].empty()) {
      block = FreeLists[c].back();
      FreeLists[c].pop_back();
    } else {
      char* p = CarveSmall(size_t(1) << c);
      if (!p) return 0;
      block = uint32_t(reinterpret_cast<uintptr_t>(p));
    }
    LiveBlocks[block] = TLowBlock{size, int64_t(1) << c, false};
    KnowBlock(block, int64_t(1) << c, size);
    return block;
  }
  const size_t capacity = (size_t(size) + PageSize - 1) / PageSize * PageSize;
  void* p = AllocateLowSpace(capacity, MEM_RESERVE | MEM_COMMIT);
  if (!p) return 0;
  const uint32_t block = uint32_t(reinterpret_cast<uintptr_t>(p));
  LiveBlocks[block] = TLowBlock{size, int64_t(capacity), true};
  KnowBlock(block, int64_t(capacity), size);
  return block;
}

void GiveBack(uint32_t block, const TLowBlock& info) {
  if (info.OwnReservation) {
    VirtualFree(reinterpret_cast<void*>(uintptr_t(block)), 0, MEM_RELEASE);
  } else {
    FreeLists[SizeClassOf(info.Capacity)].push_back(block);
  }
}

bool IsReadableProtection(DWORD protect) { return (protect & (PAGE_GUARD | PAGE_NOACCESS)) == 0; }

bool IsWritableProtection(DWORD protect) {
  if (!IsReadableProtection(protect)) return false;
  return (protect & (PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE |
                     PAGE_EXECUTE_WRITECOPY)) != 0;
}

// The live block whose storage (up to its capacity) holds the address;
// nullptr when none does.
const std::pair<const uint32_t, TLowBlock>* LiveBlockHolding(uint64_t address) {
  if (address > 0xFFFFFFFFu) return nullptr;
  auto it = LiveBlocks.upper_bound(uint32_t(address));
  if (it == LiveBlocks.begin()) return nullptr;
  --it;
  if (address >= uint64_t(it->first) + uint64_t(it->second.Capacity)) return nullptr;
  return &*it;
}

// Whether every page of the range is committed memory whose protection
// passes the test.
bool PagesCommitted(uint64_t address, uint64_t length, bool (*usable)(DWORD protect)) {
  uint64_t at = address;
  const uint64_t end = address + length;
  while (at < end) {
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(reinterpret_cast<void*>(uintptr_t(at)), &info, sizeof info) == 0) return false;
    if (info.State != MEM_COMMIT || !usable(info.Protect)) return false;
    at = uint64_t(reinterpret_cast<uintptr_t>(info.BaseAddress)) + info.RegionSize;
  }
  return true;
}

}  // namespace

uint32_t AllocateLowBlock(int64_t size) {
  const uint32_t block = TakeBlock(size);
  if (block != 0 && size > 0) std::memset(reinterpret_cast<void*>(uintptr_t(block)), 0, size_t(size));
  return block;
}

uint32_t ResizeLowBlock(uint32_t block, int64_t size) {
  auto it = LiveBlocks.find(block);
  if (it == LiveBlocks.end() || size < 0 || size > 0x7FFFFFFF) return 0;
  if (size <= it->second.Capacity) {
    it->second.Size = size;
    KnowBlock(block, it->second.Capacity, size);
    return block;
  }
  const TLowBlock old = it->second;
  const uint32_t moved = TakeBlock(size);
  if (moved == 0) return 0;
  std::memcpy(reinterpret_cast<void*>(uintptr_t(moved)), reinterpret_cast<void*>(uintptr_t(block)),
              size_t(old.Size < size ? old.Size : size));
  LiveBlocks.erase(block);
  ForgetKnownBlock(block);
  GiveBack(block, old);
  return moved;
}

bool FreeLowBlock(uint32_t block) {
  auto it = LiveBlocks.find(block);
  if (it == LiveBlocks.end()) return false;
  ForgetKnownBlock(block);
  const TLowBlock info = it->second;
  LiveBlocks.erase(it);
  GiveBack(block, info);
  return true;
}

bool IsLowBlock(uint32_t block) { return LiveBlocks.count(block) != 0; }

int64_t LowBlockSize(uint32_t block) {
  auto it = LiveBlocks.find(block);
  return it == LiveBlocks.end() ? -1 : it->second.Size;
}

bool IsWritableRange(uint64_t address, uint64_t length) {
  if (length == 0) return true;
  if (address == 0 || address + length < address) return false;
  // Inside a live block, its size is the bound.
  if (const auto* live = LiveBlockHolding(address))
    return address + length <= uint64_t(live->first) + uint64_t(live->second.Size);
  // Elsewhere every page of the range must be committed and writable.
  return PagesCommitted(address, length, IsWritableProtection);
}

bool IsInsideLiveBlock(uint64_t address, uint64_t length) {
  if (address == 0 || address + length < address) return false;
  const auto* live = LiveBlockHolding(address);
  return live && address + length <= uint64_t(live->first) + uint64_t(live->second.Size);
}

bool IsReadableRange(uint64_t address, uint64_t length) {
  if (length == 0) return true;
  if (address == 0 || address + length < address) return false;
  const auto* live = LiveBlockHolding(address);
  if (live && address + length <= uint64_t(live->first) + uint64_t(live->second.Capacity))
    return true;
  return PagesCommitted(address, length, IsReadableProtection);
}

bool IsReadableInIndexedBlock(uint32_t block, uint64_t address, uint64_t length) {
  // A live block holding the range's start is the one the register would
  // find for it: blocks never overlap.
  if (length != 0 && address >= block) {
    const TKnownBlock* known = KnownLiveBlock(block);
    if (known && address + length <= uint64_t(block) + known->Capacity) return true;
  }
  return IsReadableRange(address, length);
}

bool IsWritableInIndexedBlock(uint32_t block, uint64_t address, uint64_t length) {
  if (length != 0 && address >= block) {
    const TKnownBlock* known = KnownLiveBlock(block);
    if (known && address < uint64_t(block) + known->Capacity)
      return address + length <= uint64_t(block) + uint64_t(known->Size);
  }
  return IsWritableRange(address, length);
}
