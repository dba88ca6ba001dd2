// The whole-array branch of LET: name[] = another array (copy), one
// expression evaluated for every element with &INDEX telling which (fill), or
// a comma-separated list that replaces a dynamic array's elements (list).
#pragma once
#include <cstdint>

#include "core/values.h"

// The element index during a whole-array assignment (&INDEX); -1 outside.
extern int32_t ArrayAssignIndex;

// Assigns the value text in StatementArgs to the array at arrayIndex.
// While it runs, ArrayAssignIndex holds the element being computed; at its
// end the value it had before comes back (-1 outside every assignment).
void AssignWholeArray(const TParStack& params, int32_t arrayIndex);
