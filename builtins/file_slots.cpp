// The numbered-file table's slots.
#include "builtins/file_slots.h"

TVarDat* FileSlots[FileSlotCount] = {};

void AllocateFileSlots() {
  for (TVarDat*& slot : FileSlots) {
    delete slot;
    slot = new TVarDat();
  }
}

// A slot holds no open file handle yet; when it does, its file is flushed and
// closed here before the slot goes.
void FreeFileSlots() {
  for (TVarDat*& slot : FileSlots) {
    delete slot;
    slot = nullptr;
  }
}
