// Member access on memory areas in the interpreter: finding the instance a
// member reference names (a "#" variable or an element of a memory-area
// array), reading a member in an expression, and running the constructor of
// a new object.
#pragma once
#include <cstdint>
#include <string>

#include "core/evaluator.h"
#include "core/member_lookup.h"
#include "core/values.h"

// Member access in an expression: the upper-cased operand in EvalResult.Text
// ("P#.X!", "R#[2].NAME$", ".X!" inside WITH, ".SUPER.DRAW@"), the
// evaluator's mode; the value is left in EvalResult.
void GetMemberValue(const TParStack& params, int mode);

// Runs the class's method named methodName (the constructor: the class's
// own name) for the object objectName with its arguments in StatementArgs.
// A class without such a method (every STRUCT) runs nothing.
void CallMethod(const TParStack& callerParams, int32_t classIndex, const std::string& objectName,
                const std::string& methodName);

// The element an object part with a subscript ("R#[2]") names: parses the
// subscript, finds the newest array of that name and checks the position
// (errors 254, 233; 291 for an empty subscript when refuseWhole). Returns
// false with arrayIndex -1 after an error, or with arrayIndex 0 when there
// is no such array (nothing raised). arrayName receives the array's name.
bool LocateAreaElement(const TParStack& params, const std::string& objectPart, bool refuseWhole,
                       int32_t& arrayIndex, size_t& pos, std::string& arrayName);
// LocateAreaElement once the subscripts are read into info and the name is
// cut back to the array's upper-cased name.
bool LocateElementAt(const std::string& name, const TArrInfo& info, bool refuseWhole,
                     int32_t& arrayIndex, size_t& pos);

// The next older simple variable (index below `below`) with that scrambled
// name, 0 if none.
int32_t FindOlderVar(const std::string& scrambledName, int32_t below);

// The instance a member target of an assignment or INPUT names.
struct TMemberTarget {
  std::string Base;          // object part: "P#", "R#[2]"
  std::string Member;        // member part
  std::string NotFoundName;  // detail of error 215: the target, or the array name
  int32_t StructIndex = 0;   // 0 when no instance of that name has the member
  uint64_t Address = 0;      // block address of the instance
};

// Splits the upper-cased target at its last top-level "." and finds the
// instance: an element (errors 254, 233, 291, and 243 for an element without
// a block) or the newest "#" variable of the name whose structure has the
// member (243 for a variable without a block). False after an error; true
// otherwise, with StructIndex 0 when nothing has the member.
bool LocateMemberTarget(const TParStack& params, const std::string& upperTarget, TMemberTarget& out);
// LocateMemberTarget's end for an element, from what LocateAreaElement
// gave: the element's block (243 when it has none) into out when its
// structure has out.Member. Its return value.
bool TakeElementInstance(bool located, int32_t arrayIndex, size_t pos, TMemberTarget& out);
