// The memory-area branches of LET and VAR: a "#" variable, an element of a
// memory-area array or a member of a structure or object as the target, and
// the object VAR creates from a NEW request.
#pragma once
#include <cstdint>
#include <string>

#include "core/expr/let.h"
#include "core/values.h"

void AssignAreaVariable(const TParStack& params, int32_t varIndex);
void AssignAreaElement(const TParStack& params, int32_t arrayIndex, int32_t position);
void AssignMember(const TParStack& params, const std::string& upperTarget);

// Reads an assignment's target (as written before the "=") as LET names it
// to AssignMember, when that is a typed member of a "#" variable named
// without subscripts ("p#.x!", or ".x!" under WITH); false for any other
// target, left to AssignMember.
bool PrepareMemberTarget(TPlainMember& member, const std::string& written);
// AssignMember for a prepared member target with the value's prepared form
// and its text (what StatementArgs holds until the value is read):
// false, having done nothing, when the newest variable of the name is not
// one whose block has the member, the member may not be written from here,
// or the value cannot be evaluated from its prepared form; AssignMember then
// runs (and reports).
bool RunPreparedMemberLet(TPlainMember& member, const TPreparedExpression& value,
                          const std::string& valueText, const TParStack& params);
// The same for a typed member of an element of a memory-area array
// ("r#[i% + 1].x!"), its subscripts prepared: false for any other target.
bool PrepareElementMemberTarget(TElementMember& member, const std::string& written,
                                const TExpressionSyntax& syntax);
// Runs it as LocateMemberTarget and AssignMember do once the newest array of
// the name holds memory areas: false, having done nothing, when it does not
// or the subscripts or the value cannot be evaluated from their prepared
// forms.
bool RunPreparedElementMemberLet(TElementMember& member, const TPreparedExpression& value,
                                 const std::string& valueText, const TParStack& params);
void CreateObjectInVariable(const TParStack& params, int32_t varIndex);

// The object name of an element for its constructor: the array name with
// the element's indexes, "R#[2]" or "M#[1,2]".
std::string ElementObjectName(int32_t arrayIndex, size_t position);
