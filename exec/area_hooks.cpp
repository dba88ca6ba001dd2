// The hooks that connect memory areas, structures and objects to the
// evaluator, LET, VAR and INPUT.
#include "exec/area_hooks.h"

#include "core/area_assignment.h"
#include "core/assignment.h"
#include "core/evaluator_hooks.h"
#include "core/member_access.h"
#include "exec/stmt_input.h"

void InputIntoMember(const TParStack& params, const std::string& upperRef, int32_t file);

void InstallAreaHooks() {
  // A hook that another part (the runtime of compiled code) has taken keeps
  // its owner.
  if (GetMemberValueHook == DefaultGetMemberValue) GetMemberValueHook = GetMemberValue;
  if (!CreateObjectHook) CreateObjectHook = CreateObjectInVariable;
  if (!AssignAreaVariableHook) AssignAreaVariableHook = AssignAreaVariable;
  if (!AssignAreaElementHook) AssignAreaElementHook = AssignAreaElement;
  if (!AssignMemberHook) AssignMemberHook = AssignMember;
  if (!InputMemberHook) InputMemberHook = InputIntoMember;
}
