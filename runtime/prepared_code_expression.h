// How compiled code writes an expression, for the prepared form that both
// executors share (core/prepared_expression.h): operands end where the coded
// evaluator ends them, and operators are the coded ones, with the
// precedence the compiler wrote into each.
#pragma once

#include "core/prepared_expression.h"

extern const TExpressionSyntax CodedSyntax;
