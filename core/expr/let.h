// LET read once: the target (a simple number or string variable, a number
// element, a typed member of a "#" variable or of an element of a
// memory-area array) and the value's prepared form, run without reading the
// statement's text again.
#pragma once
#include <string>
#include <vector>

#include "core/expr/form.h"
#include "core/expr/plain_member.h"
#include "core/expr/syntax.h"
#include "core/member_access.h"
#include "core/values.h"
#include "core/variables.h"

// A typed member of an element of a memory-area array as an assignment's
// target ("R#[I% + 1].X!"), its subscripts prepared (see
// core/area_assignment.h).
struct TElementMember {
  std::string Target;           // upper-cased, as the errors name it
  TElementMemberSite Site;      // the array, object part and member
  TMemberTarget Parts;          // object part, member, and the array's name for error 215
  TPreparedOperand Subscripts;  // the subscripts: its parts
  // The value reads members of the same element and nothing that changes
  // what the subscripts name (see MarkTargetElementReads).
  bool ValueReadsTarget = false;
};

struct TPreparedLet {
  bool Usable = false;
  bool IsElement = false;
  bool IsText = false;        // a simple string variable
  bool IsMember = false;      // a typed member of a "#" variable (Member)
  bool IsElementMember = false;  // a typed member of an array's element (ElementMember)
  std::string Key;            // a variable: upper-cased and scrambled; an element: the array's name
  mutable TVarLookup Lookup;  // where the variable or array was found last
  mutable TPlainMember Member;
  mutable TElementMember ElementMember;
  // A member target: the text after the "=", which LET leaves to be read
  // when the member is found.
  std::string ValueText;
  std::vector<TPreparedExpression> Indexes;
  TPreparedExpression Value;
};

// Reads the arguments of a LET statement ("target = value"); equals is
// where the target's "=" stands.
void PrepareLet(TPreparedLet& let, const std::string& args, size_t equals,
                const TExpressionSyntax& syntax = SourceSyntax);
void PrepareLet(TPreparedLet& let, const std::string& args);

// Runs the prepared LET; false, having done nothing, when EvalParam's reading
// must run it (see EvalPreparedExpression; also a target that is not of a
// number type now, or an element position EvalParam's reading would refuse).
bool RunPreparedLet(const TPreparedLet& let, const TParStack& params);
