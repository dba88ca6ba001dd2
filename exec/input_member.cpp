// INPUT into a member of a memory area: the line read is converted by the
// member's type and written at its offset.
#include <cstring>
#include <string>

#include "core/error_reporting.h"
#include "core/low_blocks.h"
#include "core/member_access.h"
#include "core/message_table.h"
#include "core/structures.h"
#include "core/values.h"
#include "core/with_state.h"
#include "exec/input_statement.h"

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
  // A text member takes at most its own length of the line (a file's
  // line is read no further; a typed one is cut below).
  const size_t lineLength = member.MemberType == TypeChar::String
                                ? size_t(member.Size > 0 ? member.Size - 1 : 0)
                                : NumberLineLength;
  std::string line;
  if (!ReadInputLine(file, line, lineLength)) return;
  std::string bytes;
  switch (member.MemberType) {
    case TypeChar::Float: {
      const double value = LineAsFloat(line);
      bytes.assign(reinterpret_cast<const char*>(&value), 8);
      break;
    }
    case TypeChar::String:
      bytes = line.substr(0, size_t(member.Size > 0 ? member.Size - 1 : 0));
      bytes.push_back('\0');
      break;
    case TypeChar::Int:
    case TypeChar::Long: {
      const int32_t value = LineAsInt(line);
      bytes.assign(reinterpret_cast<const char*>(&value), member.MemberType == TypeChar::Int ? 2 : 4);
      break;
    }
    default: return;  // other member types take nothing
  }
  const uint64_t at = target.Address + uint64_t(member.Offset);
  if (!IsWritableRange(at, bytes.size())) {
    RaiseError(Err::AreaBounds, upperRef);
    return;
  }
  std::memcpy(reinterpret_cast<void*>(uintptr_t(at)), bytes.data(), bytes.size());
}
