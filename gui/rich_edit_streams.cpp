// The entry points of the rich edit streams.
#include "gui/rich_edit_streams.h"

int64_t OpenRtfAddress = 0, OpenTextAddress = 0, SaveRtfAddress = 0, SaveTextAddress = 0;
