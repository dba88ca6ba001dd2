// The lookup of one member in the structure of an instance and the reading
// of its value at the instance's block address.
#include "core/member_lookup.h"

#include <cstring>

#include "core/error_reporting.h"
#include "core/low_blocks.h"
#include "core/message_table.h"
#include "core/structures.h"
#include "core/values.h"
#include "core/variables.h"
#include "core/with_state.h"

void SetEmptyMemberValue(const std::string& member) {
  TRPar& r = EvalResult;
  const char delimiter = r.Delimiter;
  r.Clear();
  r.Delimiter = delimiter;
  // Only the last character picks the type: "NAME$" gets VT_STRING and "X!" VT_FLOAT, while "N%",
  // "DRAW@", "POS" and an empty name all fall through to VT_INT.
  const char type = member.empty() ? '\0' : member.back();
  r.ValueType = type == '$' || type == '#' ? VT_STRING
                : type == '!'              ? VT_FLOAT
                : type == '&'              ? VT_LONG
                                           : VT_INT;
  NormalizeResultInPlace(r);
}

namespace {

const std::string& RunningObjectOf(const TMemberQuery& q) {
  // Only a null pointer falls back to MethodObject; a pointer to an empty string is compared as it
  // stands.
  return q.RunningObject ? *q.RunningObject : MethodObject;
}

void CheckVisibility(const TMemberQuery& q, const TStruktVar& member) {
  // Object parts are compared as text: while a method of "P#" runs, "P#.X!" passes and "Q#.X!"
  // raises the error if X! is not public.
  if (member.Visibility != '+' && q.ObjectPart != RunningObjectOf(q))
    RaiseError(Err::MemberNotAccessible, q.Member);
}

template <typename T>
T ReadAt(uint64_t address) {
  T value;
  // Copied bytewise because a member may start at an address that is not aligned for T. The range
  // must have been checked before.
  std::memcpy(&value, reinterpret_cast<const void*>(uintptr_t(address)), sizeof value);
  return value;
}

void SetInteger(TRPar& r, int64_t value, uint8_t type) {
  r.Int64Value = value;
  // Keeps the low 32 bits: 4294967301 gives IntValue 5, while Int64Value holds the whole number.
  r.IntValue = int32_t(uint32_t(uint64_t(value)));
  r.FloatValue = double(value);
  r.SingleValue = DoubleToSingle(r.FloatValue);
  r.ValueType = type;
}

// Reads the value of a typed member at address into EvalResult.
void ReadMemberValue(const TMemberQuery& q, const TStruktVar& member, uint64_t address) {
  TRPar& r = EvalResult;
  switch (member.MemberType) {
    case TypeChar::Float: {
      const double value = ReadAt<double>(address);
      r.FloatValue = value;
      r.SingleValue = DoubleToSingle(value);
      r.Int64Value = DoubleToInt64(value);
      r.IntValue = int32_t(uint32_t(uint64_t(r.Int64Value)));
      r.ValueType = VT_FLOAT;
      break;
    }
    case TypeChar::String:
    case TypeChar::Area: {
      const char* p = reinterpret_cast<const char*>(uintptr_t(address));
      // Size bounds the scan, so a text that fills its member needs no closing zero: with Size 4,
      // the bytes A, B, 0, C give "AB", and A, B, C, D give all four.
      size_t n = 0;
      while (n < size_t(member.Size) && p[n] != 0) ++n;
      r.Text.assign(p, n);
      r.ValueType = VT_STRING;
      break;
    }
    // Read unsigned, so the bytes FF FF give 65535 and not -1.
    case TypeChar::Int: SetInteger(r, ReadAt<uint16_t>(address), VT_INT); break;
    case TypeChar::Long:
      // Mode 11 asks where the member lies, not what it holds; for an array element the value is
      // read even then.
      if (q.Mode == 11 && !q.IsElement) SetInteger(r, int64_t(address), VT_REFERENCE);
      else SetInteger(r, ReadAt<int32_t>(address), VT_LONG);
      break;
    case TypeChar::Quad: SetInteger(r, ReadAt<int64_t>(address), VT_INT64); break;
    default: break;
  }
}

// A member without a type suffix: the run of members named GROUP!...
bool LookupGroup(TMemberQuery& q) {
  int32_t start = 0, length = 0, last = 0;
  if (!FindMemberGroup(q.StructIndex, q.Member, start, length, last)) return false;
  // The last member of the run decides the visibility of the whole group.
  CheckVisibility(q, MemberTable[size_t(last)]);
  TRPar& r = EvalResult;
  SetInteger(r, int64_t(q.BlockAddress + uint64_t(start)), VT_MEMBERAREA);
  r.AreaKind = 's';
  r.AreaSize = length;
  if (q.IsElement) r.AreaStruct = q.StructIndex;
  return true;
}

bool HasTypeSuffix(const std::string& member) {
  return !member.empty() && std::strchr("!$%&#@\xB2", member.back()) != nullptr;
}

}  // namespace

int32_t FindMemberIndex(int32_t structIndex, const std::string& member) {
  if (structIndex < 1 || structIndex > StructCount) return 0;
  const TStruktur& s = StructTable[size_t(structIndex)];
  // Searching backwards lets the last of several equal names win. The test m > 0 keeps index 0
  // out, since 0 is the answer for "none".
  for (int32_t m = s.LastMember; m >= s.FirstMember && m > 0; --m)
    if (MemberTable[size_t(m)].Name == member) return m;
  return 0;
}

bool FindMemberGroup(int32_t structIndex, const std::string& group, int32_t& start, int32_t& length,
                     int32_t& lastMember) {
  if (structIndex < 1 || structIndex > StructCount) return false;
  const TStruktur& s = StructTable[size_t(structIndex)];
  // For the group "POS", "POS!X%" belongs and "POSX%" does not. The size test comes first so that
  // name[group.size()] is a character of the name.
  auto inGroup = [&](int32_t m) {
    const std::string& name = MemberTable[size_t(m)].Name;
    return name.size() > group.size() && name.compare(0, group.size(), group) == 0 &&
           name[group.size()] == '!';
  };
  for (int32_t m = s.LastMember; m >= s.FirstMember && m > 0; --m) {
    if (!inGroup(m)) continue;
    // Extends backwards over direct neighbours only; another member in between ends the run. With
    // the first member at offset 8 and the last at offset 16 with size 8, start is 8 and length 16
    // + 8 - 8 = 16.
    int32_t first = m;
    while (first - 1 >= s.FirstMember && inGroup(first - 1)) --first;
    start = MemberTable[size_t(first)].Offset;
    length = MemberTable[size_t(m)].Offset + MemberTable[size_t(m)].Size - start;
    lastMember = m;
    return true;
  }
  return false;
}

int32_t FindMemberIndex(int32_t structIndex, const std::string& member, TKnownMember& known) {
  // The member's name is not compared here, so one TKnownMember must serve one name only: asked
  // for another name in the same structure, it would still give the first one's index. A miss is
  // not kept and is searched again.
  if (known.Struct == structIndex && known.Cleared == StructTablesCleared && known.Member != 0)
    return known.Member;
  const int32_t m = FindMemberIndex(structIndex, member);
  if (m != 0) known = TKnownMember{structIndex, m, StructTablesCleared};
  return m;
}

void ReadFoundMember(const TMemberQuery& q, int32_t m) {
  const char delimiter = EvalResult.Delimiter;
  EvalResult.Clear();
  EvalResult.Delimiter = delimiter;
  const TStruktVar& member = MemberTable[size_t(m)];
  CheckVisibility(q, member);
  const uint64_t address = q.BlockAddress + uint64_t(member.Offset);
  // An area may stand for any address (P# = 4096): memory that cannot be
  // read is refused instead of read.
  if (!IsReadableInBlock(uint32_t(q.BlockAddress), address, uint64_t(member.Size))) {
    RaiseError(Err::AreaBounds, q.Member);
    return;
  }
  ReadMemberValue(q, member, address);
}

bool LookupMember(TMemberQuery& q) {
  const char delimiter = EvalResult.Delimiter;
  EvalResult.Clear();
  EvalResult.Delimiter = delimiter;
  // The result is already cleared at this point, so a false return never leaves an earlier value
  // standing.
  if (q.StructIndex < 1 || q.StructIndex > StructCount) return false;
  const TStruktur& s = StructTable[size_t(q.StructIndex)];
  if (!HasTypeSuffix(q.Member)) return LookupGroup(q);
  // The remembered index stands for the last match of a name, so ".SUPER." lookups, which may need
  // an older match, walk the members below instead.
  if (!q.Super && q.Member.back() != '@') {
    // A typed member that is no method: the last of its name.
    const int32_t m = FindMemberIndex(q.StructIndex, q.Member, q.Known);
    if (m == 0) return false;
    ReadFoundMember(q, m);
    return true;
  }
  for (int32_t m = s.LastMember; m >= s.FirstMember && m > 0; --m) {
    const TStruktVar& member = MemberTable[size_t(m)];
    if (member.Name != q.Member) continue;
    if (member.MemberType == TypeChar::Method) {
      if (q.Super) {
        // Dropping the flag makes the next match count: with DRAW@ at indexes 5 and 9, 9 is passed
        // over and 5 is taken. With a single DRAW@ the loop runs out and returns false.
        q.Super = false;
        continue;
      }
      CheckVisibility(q, member);
      TRPar& r = EvalResult;
      // The method's head line; callers tell a found method by a value type.
      SetInteger(r, member.MethodLine, VT_LONG);
      r.Text = q.ObjectPart;
      return true;
    }
    // Super passes over methods only; a data member reached through it is read at its first match
    // from the end.
    ReadFoundMember(q, m);
    return true;
  }
  return false;
}

void RaiseMemberMissing(int32_t structIndex, const std::string& member) {
  // The range test guards the table access; an index outside it is reported as a structure.
  const bool isClass = structIndex >= 1 && structIndex <= StructCount &&
                       StructTable[size_t(structIndex)].Kind == 'o';
  RaiseError(isClass ? Err::NotInObject : Err::NotInStructure, member);
}
