// The result code of the last MCISEND$.
#include "builtins/mci_state.h"

int32_t MciErrorCode = 0;
