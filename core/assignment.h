// LET: storing the value of an expression in an existing simple variable,
// array element or hash entry. Assignments never declare: a target that no
// declaration made is error 215.
#pragma once
#include <cstdint>
#include <string>

#include "core/values.h"

// The statement LET target = value (StatementArgs holds "target = value").
void LetStatement(const TParStack& params);
