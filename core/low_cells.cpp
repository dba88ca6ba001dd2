// A pool of fixed-size cells in address space reserved below 2 GiB. Regions
// are reserved whole and committed a chunk at a time; freed cells go onto a
// free list threaded through the cells themselves.
#include "core/low_cells.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace {

using NtAllocateVirtualMemoryFn = LONG(NTAPI*)(HANDLE, PVOID*, ULONG_PTR, PSIZE_T, ULONG, ULONG);

constexpr size_t RegionSize = 64u << 20;  // address space reserved per region
constexpr size_t ChunkSize = 64u << 10;   // committed at a time

struct FreeCell {
  FreeCell* Next;
};

FreeCell* FreeList = nullptr;
char* RegionNext = nullptr;       // first cell never handed out
char* RegionCommitted = nullptr;  // end of the committed part
char* RegionEnd = nullptr;

// Reserves a region whose addresses fit in 31 bits. The zero-bits argument,
// given as a mask on 64-bit Windows, keeps the system from placing it higher.
bool ReserveRegion() {
  static NtAllocateVirtualMemoryFn allocate = reinterpret_cast<NtAllocateVirtualMemoryFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtAllocateVirtualMemory")));
  if (!allocate) return false;
  PVOID base = nullptr;
  SIZE_T size = RegionSize;
  if (allocate(GetCurrentProcess(), &base, 0x7FFFFFFF, &size, MEM_RESERVE, PAGE_READWRITE) < 0)
    return false;
  RegionNext = RegionCommitted = static_cast<char*>(base);
  RegionEnd = RegionNext + size;
  return true;
}

bool CommitChunk() {
  if (RegionCommitted == RegionEnd && !ReserveRegion()) return false;
  if (!VirtualAlloc(RegionCommitted, ChunkSize, MEM_COMMIT, PAGE_READWRITE)) return false;
  RegionCommitted += ChunkSize;
  return true;
}

}  // namespace

void* AllocateLowCell() {
  void* cell;
  if (FreeList) {
    cell = FreeList;
    FreeList = FreeList->Next;
  } else {
    if (RegionNext == RegionCommitted && !CommitChunk()) throw std::bad_alloc();
    cell = RegionNext;
    RegionNext += LowCellSize;
  }
  std::memset(cell, 0, LowCellSize);
  return cell;
}

void ReleaseLowCell(void* cell) {
  if (!cell) return;
  FreeCell* freed = static_cast<FreeCell*>(cell);
  freed->Next = FreeList;
  FreeList = freed;
}
