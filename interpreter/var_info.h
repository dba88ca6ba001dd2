// The variable information that "$D" and the exported debugger functions
// show: one line per named simple variable with its current value.
#pragma once
#include <string>

// For a comma-separated list of variable names: for each simple variable
// found (newest entry first, so a local hides a global), its name, " = " and
// its value, followed by CR. Arrays and unknown names add nothing. Leaves
// StatementHandled as it was.
std::string FormatVarInfo(const std::string& names);
