// Start values of the SQL state.
#include "services/sql/sql_state.h"

std::string SqlErrorText;
int32_t SqlRowCount = 0;
