// Reading one member of a structure or object instance: the lookup that
// member access in expressions uses once it has found the instance (a "#"
// variable or an element of a memory-area array), and the searches of a
// structure's members by name, shared by the interpreter and the runtime of
// compiled code.
#pragma once
#include <cstdint>
#include <string>

// A typed member found before, for a lookup made again and again (a
// prepared line's member): the structure it was found in, its MemberTable
// index, and the structure tables' state then (StructTablesCleared).
struct TKnownMember {
  int32_t Struct = 0;
  int32_t Member = 0;
  uint32_t Cleared = 0;
};

// What the lookup is asked for.
struct TMemberQuery {
  int32_t StructIndex = 0;     // StructTable index of the instance's structure
  uint64_t BlockAddress = 0;   // address of the instance's block
  std::string Member;          // member part, upper-cased: "X!", "DRAW@", "POS"
  std::string ObjectPart;      // object part as written, upper-cased: "P#", "R#[2]"
  int Mode = 0;                // the evaluator's expected-type mode (11: reference)
  bool IsElement = false;      // the instance is an array element
  bool Super = false;          // ".SUPER.": skip the most derived method once
  // Name of the object whose method runs; protected and private members are
  // read only through it. Empty: MethodObject (core/with_state.h) is used.
  const std::string* RunningObject = nullptr;
  // The member this query found last, for the next lookup with it.
  TKnownMember Known;
};

// Looks the member up in the structure from its last member to its first
// and leaves the value in EvalResult (cleared first):
//   "!"   type 4, the Double; integer forms truncated toward zero
//   "$"/"#" type 1, the bytes up to the member's size or the first zero byte
//   "%"   type 2, unsigned 16-bit
//   "&"   type 3, signed 32-bit; with Mode 11 on a simple variable's
//         instance: the member's address, type 11
//   64-bit type 5
//   "@"   integer forms = method line, Text = ObjectPart, type unchanged
//         (0); with Super the first match is passed over once
//   no suffix: the group of members named MEMBER!...: type 8, address of
//         the group, AreaKind 's', AreaSize its length, AreaStruct the
//         structure index for an element
// A member that is not public and whose object part differs from the
// running object raises error 270; the value is read all the same. A typed
// member in memory that cannot be read raises error 207 and yields nothing.
// Returns false when the structure has no such member (nothing raised; see
// RaiseMemberMissing).
bool LookupMember(TMemberQuery& query);

// The empty value of a member that could not be read (its element out of
// range, its array not declared): EvalResult cleared, its delimiter kept,
// an empty text for a text member ("$", "#") and 0 for any other, so that
// nothing read on the way (the element's subscripts) stands for the value.
void SetEmptyMemberValue(const std::string& member);

// MemberTable index of the typed member in the structure, searched from the
// last member to the first; 0 if none.
int32_t FindMemberIndex(int32_t structIndex, const std::string& member);
// The same, answered from `known` when it holds that structure's answer,
// which is kept there otherwise (structures never change once declared).
int32_t FindMemberIndex(int32_t structIndex, const std::string& member, TKnownMember& known);

// LookupMember once it found the typed member m (no method) of the
// query's structure: EvalResult cleared (its delimiter kept), the
// visibility check, the range check and the value.
void ReadFoundMember(const TMemberQuery& query, int32_t m);

// The member group "NAME" (members NAME!...) of the structure: start offset,
// length and the index of its last member; false if none.
bool FindMemberGroup(int32_t structIndex, const std::string& group, int32_t& start, int32_t& length,
                     int32_t& lastMember);

// Error 273 (STRUCT) or 274 (CLASS) with the member part, for a structure
// that was reached but has no such member.
void RaiseMemberMissing(int32_t structIndex, const std::string& member);
