// State of the subclassed-window procedure.
#include "exec/subclass_state.h"

int32_t SubclassDepth = 0;
bool SkipOldWndProc = false;
