// The status of the current work area's table. No work area holds a table
// until the dBase engine opens one, so every field reads as 0 or empty.
#include "services/dbase/dbase_status.h"

TDbaseStatus ReadDbaseStatus() { return TDbaseStatus{}; }
