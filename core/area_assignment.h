// The memory-area branches of LET and VAR: a "#" variable, an element of a
// memory-area array or a member of a structure or object as the target, and
// the object VAR creates from a NEW request.
#pragma once
#include <cstdint>
#include <string>

#include "core/prepared_expression.h"
#include "core/values.h"

void AssignAreaVariable(const TParStack& params, int32_t varIndex);
void AssignAreaElement(const TParStack& params, int32_t arrayIndex, int32_t position);
void AssignMember(const TParStack& params, const std::string& upperTarget);

// Reads an assignment's target (as written before the "=") as a typed member
// of a "#" variable named without subscripts ("p#.x!"); false for any other
// target, left to AssignMember.
bool PrepareMemberTarget(TPreparedMemberTarget& member, const std::string& written);
// AssignMember for a prepared member target of the variable found at
// varIndex (the newest of its name), with the value's prepared form: false,
// having done nothing, when that variable is not one whose block has the
// member, the member may not be written from here, or the value cannot be
// evaluated from its prepared form; AssignMember then runs (and reports).
bool RunPreparedMemberLet(const TPreparedMemberTarget& member, int32_t varIndex,
                          const TPreparedExpression& value, const TParStack& params);
void CreateObjectInVariable(const TParStack& params, int32_t varIndex);

// The object name of an element for its constructor: the array name with
// the element's indexes, "R#[2]" or "M#[1,2]".
std::string ElementObjectName(int32_t arrayIndex, size_t position);
