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
#include "core/arrays.h"
#include "core/evaluator.h"
#include "core/member_lookup.h"
#include "core/values.h"
#include "core/variables.h"

struct TPreparedOperand;
struct TPreparedExpression;

// A typed member as found in one structure, with what reading or writing
// it takes from MemberTable, for the next element of that structure: kept
// while the structure tables are not cleared (structures never change once
// declared).
struct TSiteMember {
  int32_t Struct = 0;    // the structure it was found in; 0: none yet
  uint32_t Cleared = 0;  // StructTablesCleared when it was found
  int32_t Index = 0;     // its MemberTable index
  int32_t Offset = 0;
  int32_t Size = 0;
  char Type = 0;
  bool Public = false;
};

// What the subscripts' prepared forms allow, read off them where the site
// is made, once their marks are set (KnowSiteSubscripts): whether all of
// them are quiet (see FindQuietSiteElement), and the nesting and the
// operator-stack room the deepest of them needs. The default is the
// general path: the subscripts read in full.
struct TSiteSubscripts {
  bool Quiet = false;
  bool Lone = false;  // each a number or a variable written without a sign
  int32_t Depth = 0;
  int32_t StackNeed = 0;
};

struct TElementMemberSite {
  std::string Array;   // the array's upper-case name
  TVarLookup Lookup;   // where the array was found last
  // The object part as the steps name it ("R#[I%]"), the member and the
  // member found last.
  TMemberQuery Query;
  TSiteMember Member;
  TSiteSubscripts Subscripts;
  // The variable-table shape in which every subscript's names were found.
  uint32_t SubscriptsShape = 0;
  // A read in the value of an assignment whose target is a member of the
  // same element, named by the same array and subscripts, in a value that
  // changes nothing a program can see (see MarkTargetElementReads): it may
  // take the element the assignment found (AssignedElement).
  bool ReadsAssigned = false;
};

// Reads an element's object part and typed member, both upper-cased as
// the executor's step sees them; false when they are not of that form
// (an array name of ASCII letters, digits and "_" with "#", subscripts).
bool PrepareElementMemberSite(TElementMemberSite& site, const std::string& objectPart,
                              const std::string& member);

// Reads off the subscripts' marked forms what every run of the site needs
// of them (site.Subscripts).
void KnowSiteSubscripts(TElementMemberSite& site, const std::vector<TPreparedExpression>& parts);

// The newest array of the site's name when it holds memory areas, else 0.
inline int32_t FindSiteArray(TElementMemberSite& site) {
  const int32_t index = FindArrayRemembered(site.Array, site.Lookup);
  return index != 0 && ArrayTable[size_t(index)].TypeChar == TypeChar::Area ? index : 0;
}

// The element of the array at the indexes, when both executors' searches
// take it and it has a block whose structure has the site's member, which
// goes into member; null otherwise.
const Bereich* FindSiteElement(TElementMemberSite& site, int32_t array, const TArrInfo& info,
                               const TSiteMember*& member);

// FindSiteElement at the indexes of the prepared subscripts (parts) when
// reading them changes nothing a program can see (numbers, simple
// variables and parameter slots joined by operators that raise no error):
// each read with the number forms an index needs, into info, OperandName
// and EvalResult's delimiter left as reading them in full leaves them, but
// not the rest of EvalResult: the caller writes it anew, or has the
// subscripts read in full. The caller has raised the operator-stack base.
// Null when a subscript is of another form or cannot run now (nothing
// read) or when the element is not one FindSiteElement takes; reading the
// subscripts in full then does it all. checkedDepth: the nesting for which
// the caller has just found room (EnterPreparedEvaluation), with nothing
// evaluated since; the subscripts' own check is left out when it is covered.
const Bereich* FindQuietSiteElement(TElementMemberSite& site, int32_t array,
                                    const std::vector<TPreparedExpression>& parts,
                                    const TParStack& params, TArrInfo& info,
                                    const TSiteMember*& member, int32_t checkedDepth = -1);

// The element an assignment to one of its members found, while the
// assignment's value is evaluated, for the reads of the same element in
// it (sites marked ReadsAssigned); null at all other times. A value so
// marked runs no program code and changes no array, element or block, so
// the element stays what the subscripts name, unless a report lets
// program code run (Reports).
struct TAssignedElement {
  const Bereich* Area = nullptr;
  uint32_t Reports = 0;  // ReportedProblemCount when it was found
};
extern const TAssignedElement* AssignedElement;

// Marks the element member reads of an assignment's value (at any depth)
// that name the target's array with the same quiet subscripts (see
// FindQuietSiteElement) as ReadsAssigned, when the value holds nothing but
// numbers, variables, parameter slots, brackets, number elements and
// members of elements; true when it marked one.
bool MarkTargetElementReads(const TElementMemberSite& target,
                            const std::vector<TPreparedExpression>& subscripts,
                            TPreparedExpression& value);

// The member a prepared operand (its Text and ReadStep, its subscripts in
// its parts, its site in ElementMember) names, read into EvalResult as the
// executor's step reads it: false, having done nothing, when the array is
// not one of memory areas now or the subscripts cannot be read from their
// prepared form (the step then reads all of it). formsMade tells that every
// number form of the value is made, as DeriveNumberForms makes them.
bool ReadElementMember(const TPreparedOperand& op, const TParStack& params, bool& formsMade);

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
