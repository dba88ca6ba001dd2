// State of the subclassed-window procedure that other code reads: how many
// SUBCLASSPROC activations run, and whether the replaced window procedure is
// skipped for the message being handled (the WINPROC setting).
#pragma once
#include <cstdint>

// Number of SUBCLASSPROC activations running; 0 outside.
extern int32_t SubclassDepth;
// Set by SET("WINPROC", 0); cleared at every entry of the subclass procedure.
extern bool SkipOldWndProc;
