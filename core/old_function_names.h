// Function names of older program versions, rewritten into the calls of
// their family functions before a function runs.
#pragma once
#include <string>

// Rewrites name (upper-cased) and args in place when name is an old form;
// other names pass unchanged.
void RewriteOldFunctionName(std::string& name, std::string& args);
