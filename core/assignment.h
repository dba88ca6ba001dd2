// LET: storing the value of an expression in an existing simple variable,
// array element or hash entry. Assignments never declare: a target that no
// declaration made is error 215.
#pragma once
#include <cstdint>
#include <string>

#include "core/values.h"

// The statement LET target = value (StatementArgs holds "target = value").
void LetStatement(const TParStack& params);

// The branches of LET for whole arrays, memory areas and structure members,
// filled in by the parts of the system that own those targets. While a hook
// is null the statement reports error 102 "Befehl unbekannt: " with "LET".
// StatementArgs holds the value text when a hook is called.
//   whole array name[] = ...: the ArrayTable index of the target
using TAssignWholeArrayFn = void (*)(const TParStack& params, int32_t arrayIndex);
//   a member of a memory area (P#.X%, R#[2].NAME$, .X% inside WITH): the
//   upper-cased target, the WITH prefix already put in front
using TAssignMemberFn = void (*)(const TParStack& params, const std::string& upperTarget);
//   a "#" variable (VarTable index) or a "#" element (ArrayTable index and
//   element position)
using TAssignAreaVariableFn = void (*)(const TParStack& params, int32_t varIndex);
using TAssignAreaElementFn = void (*)(const TParStack& params, int32_t arrayIndex, int32_t position);

extern TAssignWholeArrayFn AssignWholeArrayHook;
extern TAssignMemberFn AssignMemberHook;
extern TAssignAreaVariableFn AssignAreaVariableHook;
extern TAssignAreaElementFn AssignAreaElementHook;
