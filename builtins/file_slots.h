// The numbered-file table: slots 0 to 99, file numbers 1 to 99 used by the
// file statements (slot 0 exists and is never used).
#pragma once
#include <string>

struct TVarDat {
  std::string Name;
  // " " not assigned, "*" assigned or closed, "W" after REWRITE, "R" after
  // RESET, "A" after APPEND, "O" after OPENRW.
  char State = ' ';
};

constexpr int FileSlotCount = 100;
extern TVarDat* FileSlots[FileSlotCount];

// Allocates all slots with an empty name and state " ".
void AllocateFileSlots();
// Releases every slot; safe when nothing was allocated or opened. This is the
// one place where open numbered files are flushed and closed: the normal end,
// the fatal error path and END's immediate exit each call it before the process
// ends, so no written data is lost.
void FreeFileSlots();
