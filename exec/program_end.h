// What the program holds, released before the process ends: at the normal
// end, after a fatal error and when the main window's message loop quits.
#pragma once

// Releases the drawing objects the program's statements made and selected.
void FreeGraphicObjects();

// Closes the open dBase tables (headers and record counts written), empties
// the internal string list and frees the numbered-file slots, which flushes
// and closes open files. Every end of the program passes here: the normal
// end, END, and the fatal path through ReleaseProgram.
void FreeListAndFileSlots();

// The release before the process ends after an error or a WM_QUIT: an open
// print job, the main window's context, the drawing objects, the internal
// list and the numbered files.
void ReleaseProgram();

// Fills the upcall entries of the program's end (the main window as the
// owner of error boxes, ReleaseProgram, closing the window). Part of
// InstallUpcalls; the compiler, which has no executor, calls it alone.
void InstallProgramEndUpcalls();
