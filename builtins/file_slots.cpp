// The numbered-file table's slots.
#include "builtins/file_slots.h"

TVarDat* FileSlots[FileSlotCount] = {};

void AllocateFileSlots() {
  FreeFileSlots();
  for (TVarDat*& slot : FileSlots) slot = new TVarDat();
}

// Open files are flushed and closed whatever I/O result is pending: a result
// the program never read must not cost it the data it wrote.
void FreeFileSlots() {
  for (TVarDat*& slot : FileSlots) {
    if (!slot) continue;
    ForceCloseTextFile(slot->Text);
    ForceCloseByteFile(slot->Bytes);
    delete slot;
    slot = nullptr;
  }
}
