// Releasing the block of a memory-area record.
#include "core/area_record.h"

// Blocks are handed out by the memory-area allocator, which frees them here
// once it exists; until then no record can own a block, and releasing only
// empties the record.
void ReleaseAreaBlock(Bereich& area) { area = Bereich{}; }
