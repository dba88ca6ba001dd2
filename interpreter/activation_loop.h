// The interpreter's activation loop, which runs program lines from their
// source text, and its entry in the upcall table.
#pragma once
#include <cstdint>

struct TInterpretState;

// Runs the statements from line startLine + 1 on in the activation state
// (see InterpretIn in exec/interpret.h, which calls it through the upcall
// table); the outermost run first forgets the lines prepared by an earlier
// run.
bool RunSourceActivation(TInterpretState& state, int32_t startLine);

// Fills the upcall table for the interpreter: the entries both programs share
// (InstallUpcalls) and the interpreter's activation loop.
void InstallInterpreterUpcalls();
