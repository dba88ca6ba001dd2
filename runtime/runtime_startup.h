// The runtime's main block: its start-up settings, then the loader, which
// never returns.
#pragma once

void RuntimeStartup();
