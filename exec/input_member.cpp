// INPUT into a member of a memory area: the member found and checked, the
// line read, and what the member's type takes of it written at its offset.
#include "exec/input_member.h"

#include <cstring>
#include <string>

#include "core/error_reporting.h"
#include "core/low_blocks.h"
#include "core/member_access.h"
#include "core/message_table.h"
#include "core/structures.h"
#include "core/with_state.h"
#include "exec/input_line.h"

void InputIntoMember(const TParStack& params, const std::string& upperRef, int32_t file) {
  TMemberTarget target;
  if (!LocateMemberTarget(params, upperRef, target)) return;
  const int32_t m = FindMemberIndex(target.StructIndex, target.Member);
  if (m == 0) {
    RaiseError(Err::VarNotDeclared, upperRef);
    return;
  }
  const TStruktVar member = MemberTable[size_t(m)];
  if (member.Visibility != '+' && target.Base != MethodObject) {
    RaiseError(Err::MemberNotAccessible, target.Member);
    return;
  }
  if (!ReadInputLine(file)) return;
  const std::string bytes = InputMemberBytes(member);
  if (bytes.empty()) return;  // a member of another type takes nothing
  const uint64_t at = target.Address + uint64_t(member.Offset);
  if (!IsWritableRange(at, bytes.size())) {
    RaiseError(Err::AreaBounds, upperRef);
    return;
  }
  std::memcpy(reinterpret_cast<void*>(uintptr_t(at)), bytes.data(), bytes.size());
}
