// The interpreter's activation loop, which runs program lines from their
// source text, and its entry in the upcall table.
#pragma once
#include <cstdint>

#include "core/values.h"

// Runs the statements from line startLine + 1 on in a fresh activation (see
// Interpret in exec/interpret.h, which calls it through the upcall table);
// the outermost run first forgets the lines prepared by an earlier run.
bool RunSourceActivation(const TParStack& params, int32_t startLine);

// Fills the upcall table for the interpreter: the entries both programs share
// (InstallUpcalls) and the interpreter's activation loop.
void InstallInterpreterUpcalls();
