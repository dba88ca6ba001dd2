// The numbered-file table: slots 0 to 99, file numbers 1 to 99 used by the
// file statements (slot 0 exists and is never used). Each slot holds a name,
// a text file and a byte file bound to that name, and a state letter.
#pragma once
#include <string>

#include "builtins/file_layer.h"

struct TVarDat {
  std::string Name;
  TTextFile Text;   // REWRITE, RESET, APPEND, PRINT #, INPUT #, CLOSE
  TByteFile Bytes;  // OPENRW, SEEK, PUTBYTE ..., GETBYTE ..., BLOCKREAD, CLOSERW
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
