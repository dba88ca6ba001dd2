// Start values of the SQL state.
#include "services/sql/sql_state.h"

std::string SqlErrorText;
int32_t SqlRowCount = 0;
void* OdbcEnvironment = nullptr;
int32_t OdbcConnectionCount = 0;
