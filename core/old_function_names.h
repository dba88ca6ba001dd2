// Function names of older program versions (core/codes/old_functions.def),
// rewritten into the calls of the functions that replace them before a
// function runs (the evaluator) or is coded (the compiler).
#pragma once
#include <string>

// When name (upper-cased) is an old name: name becomes the new one, inserted
// the text to put in front of the call's arguments, and the answer is true.
// Other names pass unchanged.
bool OldFunctionForm(std::string& name, std::string& inserted);

// Rewrites name (upper-cased) and args in place when name is an old form;
// other names pass unchanged.
void RewriteOldFunctionName(std::string& name, std::string& args);
