// The memory-area branches of LET and VAR: a "#" variable, an element of a
// memory-area array or a member of a structure or object as the target, and
// the object VAR creates from a NEW request.
#pragma once
#include <cstdint>
#include <string>

#include "core/values.h"

void AssignAreaVariable(const TParStack& params, int32_t varIndex);
void AssignAreaElement(const TParStack& params, int32_t arrayIndex, int32_t position);
void AssignMember(const TParStack& params, const std::string& upperTarget);
void CreateObjectInVariable(const TParStack& params, int32_t varIndex);

// The object name of an element for its constructor: the array name with
// the element's indexes, "R#[2]" or "M#[1,2]".
std::string ElementObjectName(int32_t arrayIndex, size_t position);
