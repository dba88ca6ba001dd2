// Number operands as both evaluators (program text and compiled code) read
// them: where the number-reading rule stops on an operand, the reading of a
// number operand into EvalResult, and the negation of an operand's value.
#pragma once
#include <cstddef>
#include <string>

#include "core/values.h"

// Where the float reading rule stops on s when it begins at index start
// (1-based), or the length of s when all of it from there reads as a number;
// 1 when no digit is read. So the point of 1.5 and the exponent sign of 1E-5
// never end an operand.
int NumberTextStop(const std::string& s, size_t start);

// Reads op as a number into EvalResult: a float when it holds a point or an
// exponent letter after its first character, else a 64-bit integer. False
// (EvalResult's type left alone) when op is no number or begins with "x".
bool ReadNumberOperand(const std::string& op);

// Negates every representation of the value in r (the integers wrap), and
// puts "-" before its texts; error 202 for an object or other non-number
// value.
void NegateResult(TRPar& r);
