// State of the subclassed windows that other code reads: the table of
// subclassed windows with the window procedures they had before, how many
// SUBCLASSPROC activations run, and whether the replaced window procedure is
// skipped for the message being handled (the WINPROC setting).
#pragma once
#include <cstdint>
#include <vector>

struct TOldProc {
  uint32_t Window = 0;
  uintptr_t OldProc = 0;  // a window procedure address: full width on x64
};

// The subclassed windows; lookups are linear over the whole array, so the
// last matching entry decides.
class TProcStack {
 public:
  uintptr_t FindOldProc(uint32_t window) const;
  void AddOldProc(uint32_t window, uintptr_t proc);  // keeps the first procedure

 private:
  std::vector<TOldProc> items_;
};

// Created by the start-up (CreateProgramQueues), live until the process ends.
extern TProcStack* SubclassTable;

// Number of SUBCLASSPROC activations running; 0 outside.
extern int32_t SubclassDepth;

// Set by SET("WINPROC", 0); cleared at every entry of the subclass procedure.
extern bool SkipOldWndProc;

// The message a SUBCLASSPROC is handling (&SWND, %SMESSAGE, &SWPARAM,
// &SLPARAM) and the address of the subclass window procedure (&SCPROC).
extern uint32_t SubclassMsgWindow;
extern int32_t SubclassMsgCode;
extern int64_t SubclassMsgWParam, SubclassMsgLParam;
extern int64_t SubclassWndProcAddress;
