// A member of a "#" variable named without subscripts, written "P#.X!" or,
// under WITH and in a method, ".X!": read once into the query of the shared
// member lookup, split again only when the WITH prefix in front of it
// changes, and its variable's block found by a remembered lookup. Prepared
// member reads and member assignments use it; any other form, and a
// variable that is not the one, is left to the executors' own searches.
#pragma once
#include <string>

#include "core/area_record.h"
#include "core/member_lookup.h"
#include "core/variables.h"

struct TPlainMember {
  bool WithForm = false;
  std::string Written;  // the reference upper-cased as the executor upper-cases it
  bool Split = false;   // the fields below are made (for the WITH form: for Prefix)
  bool Usable = false;  // the reference names a plain member of a "#" variable
  std::string Prefix;   // the WITH prefix the WITH form was split with
  std::string Target;   // the whole reference, prefix included, as errors name it
  std::string Key;      // the variable's scrambled name
  TVarLookup Lookup;
  TMemberQuery Query;   // object part (the variable's name) and member
};

// Whether name is a member's name with a type character that a member
// assignment writes by its type ("X!", "NAME$", "N%", "L&", "RAW#", "Q&&",
// "C%%"), also one of an embedded structure, named after its group
// ("POS!X!").
bool IsTypedMemberName(const std::string& name);

// Reads an upper-cased reference into member; false when it is no plain
// member of a "#" variable with a type character, written directly or under
// WITH.
bool PreparePlainMember(TPlainMember& member, const std::string& upperReference);

// The block of the newest variable of the member's name when that variable
// is a memory area holding a block of a structure (the one both executors'
// searches would find first); null otherwise.
const Bereich* FindPlainMemberBlock(TPlainMember& member);
