// The state of the current statement.
#include "core/statement_state.h"

std::string StatementArgs;
std::string StatementKeyword;
bool StatementHandled = false;
bool ProgramStopped = false;
