// Members of the elements of memory-area arrays named in prepared lines
// ("R#[I% + 1].X!"), read in expressions and written by assignments: the
// array found by a remembered lookup, the subscripts read as indexes
// without their texts, the member of the element's structure remembered,
// and the element's block checked without a search of the block register.
// An element that either executor's search would refuse, one without a
// block, and a structure without the member are left to the executors'
// own steps, which take the subscripts as read and report what they find.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/area_record.h"
#include "core/evaluator.h"
#include "core/member_lookup.h"
#include "core/values.h"
#include "core/variables.h"

struct TPreparedOperand;
struct TPreparedExpression;

struct TElementMemberSite {
  std::string Array;   // the array's upper-case name
  TVarLookup Lookup;   // where the array was found last
  // The object part as the steps name it ("R#[I%]"), the member and the
  // member found last.
  TMemberQuery Query;
};

// Reads an element's object part and typed member, both upper-cased as
// the executor's step sees them; false when they are not of that form
// (an array name of ASCII letters, digits and "_" with "#", subscripts).
bool PrepareElementMemberSite(TElementMemberSite& site, const std::string& objectPart,
                              const std::string& member);

// The newest array of the site's name when it holds memory areas, else 0.
int32_t FindSiteArray(TElementMemberSite& site);

// The element of the array at the indexes, when both executors' searches
// take it and it has a block whose structure has the site's member, whose
// MemberTable index goes into member; null otherwise.
const Bereich* FindSiteElement(TElementMemberSite& site, int32_t array, const TArrInfo& info,
                               int32_t& member);

// The indexes of an element from its prepared subscripts when reading them
// changes nothing a program can see (numbers, simple variables and
// parameter slots joined by operators that raise no error): each read with
// the number forms an index needs, OperandName and EvalResult's delimiter
// left as reading them in full leaves them, but not the rest of EvalResult:
// the caller writes it anew, or has the subscripts read in full. The caller
// has raised the operator-stack base. False, having read nothing, when a
// subscript is of another form or cannot run now; reading them in full then
// does it all.
bool ReadQuietIndexes(const std::vector<TPreparedExpression>& parts, const TParStack& params,
                      TArrInfo& info);

// The member a prepared operand (its Text and ReadStep, its subscripts in
// its parts, its site in ElementMember) names, read into EvalResult as the
// executor's step reads it: false, having done nothing, when the array is
// not one of memory areas now or the subscripts cannot be read from their
// prepared form (the step then reads all of it).
bool ReadElementMember(const TPreparedOperand& op, const TParStack& params);

// Subscripts read by the prepared path and handed to the member step,
// which takes them in place of reading its text: the indexes, and the
// value their reading left in EvalResult with its texts waiting.
struct TSubscriptsRead {
  TArrInfo Info;
  TRPar Value;
  PendingTexts Texts = PendingTexts::None;
};

// The subscripts for the member step now running, null when it reads its
// own; taken (and cleared) by EvalMemberSubscripts.
extern const TSubscriptsRead* MemberSubscriptsRead;

// What ParseIndex(params, name, info) leaves for the subscripts read:
// info, EvalResult with the last subscript's value and texts (its
// delimiter kept), the name cut back to the array's as ParseIndex cuts it.
void TakeSubscriptsRead(const TSubscriptsRead& read, std::string& name, TArrInfo& info);
