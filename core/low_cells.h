// Value cells of simple variables. A program can see the address of a cell
// (references to "%" and "&" variables), and the language keeps addresses in
// 32 bits, so every cell lies below 2 GiB in a region reserved for them.
#pragma once
#include <cstddef>

// Size of one cell: enough for every value a simple variable holds, and a
// power of two, so that cells tile the committed chunks exactly.
constexpr size_t LowCellSize = 64;

// A zero-filled cell of LowCellSize bytes whose address fits in 31 bits.
void* AllocateLowCell();
// Gives a cell back for reuse.
void ReleaseLowCell(void* cell);
