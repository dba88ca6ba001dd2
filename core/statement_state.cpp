// The state of the current statement.
#include "core/statement_state.h"

std::string StatementArgs;
std::string StatementKeyword;
bool StatementHandled = false;
int32_t StatementLineTarget = -1;
bool ProgramStopped = false;
