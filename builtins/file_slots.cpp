// The numbered-file table's slots.
#include "builtins/file_slots.h"

TVarDat* FileSlots[FileSlotCount] = {};

void AllocateFileSlots() {
  for (TVarDat*& slot : FileSlots) {
    delete slot;
    slot = new TVarDat();
  }
}

void FreeFileSlots() {
  for (TVarDat*& slot : FileSlots) {
    delete slot;
    slot = nullptr;
  }
}
