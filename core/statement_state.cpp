// The state of the current statement.
#include "core/statement_state.h"

std::string StatementArgs;
std::string StatementKeyword;
bool StatementHandled = false;
uint8_t CurrentStatementCode = 0;
int32_t StatementLineTarget = -1;
std::string CurrentStatementText;
bool ProgramStopped = false;
