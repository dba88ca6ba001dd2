// Members in compiled code: OBJ#.X%, P#[2].NAME$, OBJ#.DRAW@ and ".X%" of the
// WITH object. The instance is a memory-area variable (split at the first
// ".") or an element of a memory-area array (split at the first "]."); the
// member itself is read by the shared member lookup.
#include <cstdint>
#include <string>

#include "core/arrays.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/entry_points.h"
#include "core/member_lookup.h"
#include "core/message_table.h"
#include "core/operators.h"
#include "core/scrambler.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "core/with_state.h"
#include "runtime/code_sysvars.h"
#include "runtime/coded_syntax.h"

namespace {

const char SuperPrefix[] = ".SUPER.";

struct TMemberSearch {
  bool Found = false;
  int32_t StructReached = 0;  // the last structure in which the member was looked for
};

void LookIn(TMemberSearch& search, TMemberQuery& query) {
  if (query.StructIndex > 0) search.StructReached = query.StructIndex;
  search.Found = LookupMember(query);
}

// OBJ#.MEMBER: every variable of the object's name, newest first, until one
// whose structure has the member.
void SearchVariables(TMemberSearch& search, const std::string& reference, size_t dot, int mode,
                     bool super) {
  const std::string objectPart = reference.substr(0, dot);
  const std::string key = ScrambleName(objectPart);
  for (int32_t i = FindVarNewest(key); i > 0 && !search.Found; i = OlderVarOfName(i)) {
    const TVar& var = VarTable[size_t(i)];
    if (var.TypeChar != TypeChar::Area || !var.Cell) continue;
    const Bereich& area = var.Cell->Area;
    TMemberQuery query;
    query.StructIndex = area.StructIndex;
    query.BlockAddress = area.Address;
    query.Member = reference.substr(dot + 1);
    query.ObjectPart = objectPart;
    query.Mode = mode;
    query.Super = super;
    LookIn(search, query);
  }
}

// ARR#[i, j, k].MEMBER: the element's block, then the member in its
// structure. Returns the array name for the report of a missing object.
std::string SearchElement(TMemberSearch& search, const TParStack& params,
                          const std::string& reference, size_t close, int mode, bool super) {
  std::string name = reference.substr(0, close + 1);
  const std::string objectPart = name;
  TArrInfo info;
  const int32_t savedBase = OperatorBase;
  OperatorBase = OperatorTop;
  if (!EvalMemberSubscripts(params, name, info)) ParseIndex(params, name, info);
  OperatorBase = savedBase;
  name = Trim(name);
  // Whatever the element's reading finds, the subscripts' values are no
  // value of the member.
  SetEmptyMemberValue(UpperCaseAscii(reference.substr(close + 2)));
  if (info.IndexCount > 3) {
    RaiseError(Err::TooManyDimensions, "");
    return name;
  }
  const int32_t index = FindArrayNewest(name);
  if (index == 0) return name;
  const TVarArr& array = ArrayTable[size_t(index)];
  const int64_t i = info.Index1, j = info.Index2, k = info.Index3;
  if (!array.IsDynamic && (i > array.Bound1 || j > array.Bound2 || k > array.Bound3)) {
    RaiseError(Err::NoSuchElement, "");
    return name;
  }
  const int64_t b1 = array.Bound1, b2 = array.Bound2;
  const int64_t element = (b1 + 1) * (b2 + 1) * k + (b1 + 1) * j + i;
  // Only the elements of a memory-area array hold a block.
  const int64_t count = array.Storage && array.TypeChar == TypeChar::Area
                            ? int64_t(array.Storage->PtrArr.size())
                            : 0;
  if (i < 0 || j < 0 || k < 0 || element >= count) {
    RaiseError(Err::NoSuchElement, "");
    return name;
  }
  const Bereich& area = array.Storage->PtrArr[size_t(element)];
  TRPar& r = EvalResult;
  r.ValueType = VT_LONG;
  r.AreaKind = area.Kind;
  r.AreaSize = area.Address ? area.Size : 0;
  r.AreaStruct = area.StructIndex;
  r.IntValue = static_cast<int32_t>(area.Address);
  if (area.Address == 0) {
    RaiseError(Err::AreaNotDimensioned, "");
    return name;
  }
  TMemberQuery query;
  query.StructIndex = area.StructIndex;
  query.BlockAddress = area.Address;
  query.Member = UpperCaseAscii(reference.substr(close + 2));
  query.ObjectPart = objectPart;
  query.Mode = mode;
  query.IsElement = true;
  query.Super = super;
  LookIn(search, query);
  return name;
}

}  // namespace

void GetCodeMemberValue(const TParStack& params, int mode) {
  std::string reference = EvalResult.Text;
  bool super = false;
  if (reference.compare(0, sizeof SuperPrefix - 1, SuperPrefix) == 0) {
    reference.erase(0, sizeof SuperPrefix - 2);
    super = true;
  }
  if (!reference.empty() && reference[0] == '.') reference.insert(0, WithPrefix);

  TMemberSearch search;
  std::string reported = reference;
  std::string member;
  const size_t dot = reference.find('.');
  if (dot != std::string::npos && dot > 0 && reference[dot - 1] != ']') {
    member = reference.substr(dot + 1);
    SearchVariables(search, reference, dot, mode, super);
  }
  if (!search.Found) {
    const size_t close = reference.find("].");
    if (close != std::string::npos) {
      member = UpperCaseAscii(reference.substr(close + 2));
      reported = SearchElement(search, params, reference, close, mode, super);
    }
  }
  if (search.Found) return;
  if (search.StructReached > 0) RaiseMemberMissing(search.StructReached, member);
  RaiseError(Err::VarNotDeclared, reported);
}

void GetCodeMemberValue(int mode) {
  static const TParStack none;
  GetCodeMemberValue(none, mode);
}
