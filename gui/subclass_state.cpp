// State of the subclassed windows: their table and the SUBCLASSPROC flags.
#include "gui/subclass_state.h"

// Defines the shared state of window subclassing and the table that maps a window to its earlier
// procedure.
TProcStack* SubclassTable = nullptr;
int32_t SubclassDepth = 0;
bool SkipOldWndProc = false;

uint32_t SubclassMsgWindow = 0;
int32_t SubclassMsgCode = 0;
int64_t SubclassMsgWParam = 0, SubclassMsgLParam = 0;
int64_t SubclassWndProcAddress = 0;

uintptr_t TProcStack::FindOldProc(uint32_t window) const {
  // Remains 0 when the window has no entry.
  uintptr_t found = 0;
  for (const TOldProc& e : items_)
    if (e.Window == window) found = e.OldProc;
  return found;
}

void TProcStack::AddOldProc(uint32_t window, uintptr_t proc) {
  for (const TOldProc& e : items_)
    if (e.Window == window) return;
  // Reached only for a window not yet in the table.
  items_.push_back(TOldProc{window, proc});
}
