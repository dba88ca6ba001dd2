// LET and VAR on memory areas: whole areas take another area's bytes, an
// address, or the instance of a NEW request; members are written at their
// offset by their declared type.
#include "core/area_assignment.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/area_instances.h"
#include "core/arrays.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/entry_points.h"
#include "core/expr/scratch.h"
#include "core/low_blocks.h"
#include "core/member_access.h"
#include "core/message_table.h"
#include "core/scrambler.h"
#include "core/short_text_copy.h"
#include "core/statement_state.h"
#include "core/structures.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "core/with_state.h"

namespace {

// The expected type of a value assigned to a whole area: an object or area.
constexpr int AreaValueMode = 10;

bool IsClassIndex(int32_t index) { return index >= 1 && index <= StructCount; }

// A NEW request given to an area: its instance, then the constructor.
void TakeNewRequest(const TParStack& params, Bereich& area, const TRPar& request,
                    const std::string& objectName, bool constructOnlyObjects) {
  const int32_t cls = request.IntValue;
  if (!IsClassIndex(cls)) {
    RaiseError(Err::ClassNotFound, request.Text);
    return;
  }
  if (!GiveAreaInstance(area, cls)) return;
  if (constructOnlyObjects && StructTable[size_t(cls)].Kind != 'o') return;
  StatementArgs = Trim(request.CtorArgs);
  CallMethod(params, cls, objectName, request.Text);
}

// An object area takes only an object of its own class (a copy of its bytes).
bool AssignToObject(Bereich& area, const TRPar& r, const std::string& name, bool acceptAddress) {
  if (r.AreaKind == 'o' && r.AreaStruct == area.StructIndex) {
    CopyAreaBytes(area.Address, uint32_t(r.IntValue), r.AreaSize, name);
    return true;
  }
  if (acceptAddress && r.AreaKind == ' ') {
    area.Address = uint32_t(r.IntValue);
    return true;
  }
  RaiseError(Err::ObjectAssignImpossible, name);
  return false;
}

// A block or structure value copied into the area.
bool CopyIntoArea(const Bereich& area, const TRPar& r, const std::string& name) {
  if (area.Size < r.AreaSize) {
    RaiseError(Err::AreaTooSmall, name);
    return false;
  }
  return CopyAreaBytes(area.Address, uint32_t(r.IntValue), r.AreaSize, name);
}

// New elements of a dynamic memory-area array up to position, each from the
// array's template.
bool GrowAreaArray(TVarArr& a, size_t position) {
  const size_t oldLength = size_t(GetArrayLength(a));
  if (oldLength >= position + 1) return true;
  try {
    ResizeArrayStorage(a, position + 1);
  } catch (const std::bad_alloc&) {
    RaiseError(Err::ArrayMemoryExhausted, "");
    return false;
  }
  bool allocated = true;
  for (size_t i = oldLength; i <= position; ++i)
    allocated = CreateElementBlock(a, a.Storage->PtrArr[i]) && allocated;
  a.Count = int32_t(position + 1);
  if (!allocated) RaiseError(Err::AreaVarNoMemory, "");
  return allocated;
}

// Writes the value in EvalResult into a typed member (its type and size)
// at address, which lies in the instance's block.
void WriteMember(char memberType, int32_t memberSize, uint32_t block, uint64_t address,
                 const std::string& target) {
  const TRPar& r = EvalResult;
  unsigned char bytes[8];
  const void* from = bytes;
  size_t count = 0;
  switch (memberType) {
    case TypeChar::Float: std::memcpy(bytes, &r.FloatValue, count = 8); break;
    case TypeChar::Int: {
      const uint16_t v = uint16_t(uint32_t(r.IntValue));
      std::memcpy(bytes, &v, count = 2);
      break;
    }
    case TypeChar::Long: std::memcpy(bytes, &r.IntValue, count = 4); break;
    case TypeChar::Quad: std::memcpy(bytes, &r.Int64Value, count = 8); break;
    case TypeChar::Area:  // raw characters, no terminator
      count = std::min(r.Text.size(), size_t(memberSize));
      from = r.Text.data();
      break;
    case TypeChar::String: {
      count = std::min(r.Text.size(), size_t(memberSize > 0 ? memberSize - 1 : 0));
      if (!IsWritableInBlock(block, address, count + 1)) {
        RaiseError(Err::AreaBounds, target);
        return;
      }
      char* p = reinterpret_cast<char*>(uintptr_t(address));
      std::memcpy(p, r.Text.data(), count);
      p[count] = 0;
      return;
    }
    default: return;
  }
  if (!IsWritableInBlock(block, address, count)) {
    RaiseError(Err::AreaBounds, target);
    return;
  }
  if (count > 0) std::memcpy(reinterpret_cast<void*>(uintptr_t(address)), from, count);
}

}  // namespace

std::string ElementObjectName(int32_t arrayIndex, size_t position) {
  const TVarArr& a = ArrayTable[size_t(arrayIndex)];
  const size_t b1 = size_t(a.Bound1) + 1, b2 = size_t(a.Bound2) + 1;
  std::string name = a.Name + "[";
  if (a.IsDynamic || (a.Bound2 == 0 && a.Bound3 == 0)) {
    name += std::to_string(a.IsDynamic ? position : position % b1);
  } else {
    name += std::to_string(position % b1) + "," + std::to_string(position / b1 % b2);
    if (a.Bound3 != 0) name += "," + std::to_string(position / (b1 * b2));
  }
  return name + "]";
}

void AssignAreaVariable(const TParStack& params, int32_t varIndex) {
  const std::string name = ScrambleName(VarTable[size_t(varIndex)].Name);
  EvalParam(params, TermRest, AreaValueMode);
  const TRPar r = EvalResult;
  TValueCell* cell = VarTable[size_t(varIndex)].Cell;
  if (!cell) return;
  Bereich& area = cell->Area;
  if (area.Kind == 'o') {
    AssignToObject(area, r, name, true);
    return;
  }
  switch (r.AreaKind) {
    case 'n':
      if (area.Address != 0) {
        RaiseError(Err::AssignOnlyUndimensionedArea, name);
        return;
      }
      TakeNewRequest(params, area, r, name, false);
      return;
    case 'o': RaiseError(Err::NotForObjects, name); return;
    case ' ': area.Address = uint32_t(r.IntValue); return;
    default:
      CopyIntoArea(area, r, name);
      // A block handed back by RETURN is released once it has been copied;
      // the release refuses every block that is not live.
      if (r.IsReturned && r.IntValue != 0) FreeLowBlock(uint32_t(r.IntValue));
      EvalResult.IsReturned = false;
      return;
  }
}

void AssignAreaElement(const TParStack& params, int32_t arrayIndex, int32_t position) {
  const std::string name = ArrayTable[size_t(arrayIndex)].Name;
  EvalParam(params, TermRest, AreaValueMode);
  const TRPar r = EvalResult;
  TVarArr& a = ArrayTable[size_t(arrayIndex)];
  if (position < 0 || !a.Storage) return;
  const size_t pos = size_t(position);
  if (a.IsDynamic && !GrowAreaArray(a, pos)) return;
  if (pos >= a.Storage->PtrArr.size()) return;
  Bereich& e = a.Storage->PtrArr[pos];
  if (e.Kind == 'o') {
    AssignToObject(e, r, name, false);
    return;
  }
  switch (r.AreaKind) {
    case 'n': TakeNewRequest(params, e, r, ElementObjectName(arrayIndex, pos), true); return;
    case 'o': RaiseError(Err::NotForObjects, name); return;
    case ' ': e.Address = uint32_t(r.IntValue); return;
    default: CopyIntoArea(e, r, name); return;
  }
}

namespace {

// The value of a member assignment: from the statement's text, or from its
// prepared form, the texts of a number written when the member takes text.
void EvalMemberValue(const TParStack& params, const TPreparedExpression* value, bool textWanted) {
  if (!value) {
    EvalParam(params, TermRest, EvalMode::Any);
    return;
  }
  EvalReadyExpression(*value, params);
  StatementArgs.clear();
  if (textWanted) WritePendingResultTexts();
}

// The typed member m (no method) of the instance at block, named by its
// object part base and its name, takes the value.
void AssignTypedMember(const TParStack& params, const std::string& base, const std::string& member,
                       int32_t m, uint32_t block, const std::string& upperTarget,
                       const TPreparedExpression* value) {
  if (MemberTable[size_t(m)].Visibility != '+' && base != MethodObject) {
    RaiseError(Err::MemberNotAccessible, member);
    return;
  }
  const bool text = MemberTable[size_t(m)].MemberType == TypeChar::String ||
                    MemberTable[size_t(m)].MemberType == TypeChar::Area;
  EvalMemberValue(params, value, text);
  // Read after the value: the value may have run code that added members.
  const TStruktVar& target = MemberTable[size_t(m)];
  WriteMember(target.MemberType, target.Size, block, uint64_t(block) + uint64_t(target.Offset),
              upperTarget);
}

// AssignMember once the instance is found.
void AssignLocatedMember(const TParStack& params, const TMemberTarget& found,
                         const std::string& upperTarget, const TPreparedExpression* value) {
  const std::string& base = found.Base;
  const std::string& member = found.Member;
  const int32_t structIndex = found.StructIndex;
  const uint64_t address = found.Address;
  const char suffix = member.empty() ? ' ' : member.back();
  if (std::strchr("!$%&#\xB2", suffix) != nullptr && suffix != 0) {
    const int32_t m = FindMemberIndex(structIndex, member);
    if (m != 0 && MemberTable[size_t(m)].MemberType != TypeChar::Method) {
      AssignTypedMember(params, base, member, m, uint32_t(address), upperTarget, value);
      return;
    }
  } else {
    int32_t start = 0, length = 0, last = 0;
    if (FindMemberGroup(structIndex, member, start, length, last)) {
      if (MemberTable[size_t(last)].Visibility != '+' && base != MethodObject) {
        RaiseError(Err::MemberNotAccessible, member);
        return;
      }
      EvalMemberValue(params, value, true);
      const TRPar& r = EvalResult;
      if (r.AreaKind != 's') {
        RaiseError(Err::ObjectAssignImpossible, upperTarget);
        return;
      }
      if (length < r.AreaSize) {
        RaiseError(Err::AreaTooSmall, upperTarget);
        return;
      }
      CopyAreaBytes(address + uint64_t(start), uint32_t(r.IntValue), r.AreaSize, upperTarget);
      return;
    }
  }
  StatementHandled = false;
  RaiseError(Err::VarNotDeclared, found.NotFoundName);
}

}  // namespace

void AssignMember(const TParStack& params, const std::string& upperTarget) {
  TMemberTarget found;
  if (LocateMemberTarget(params, upperTarget, found))
    AssignLocatedMember(params, found, upperTarget, nullptr);
}

bool PrepareMemberTarget(TPlainMember& member, const std::string& written) {
  std::string target = written;
  UpcaseVarName(target);
  return PreparePlainMember(member, target);
}

bool RunPreparedMemberLet(TPlainMember& member, const TPreparedExpression& value,
                          const std::string& valueText, const TParStack& params) {
  // The instance as LocateMemberTarget finds it when the newest variable of
  // the name is the one; the member must be there, else the search goes on.
  const Bereich* area = FindPlainMemberBlock(member);
  if (!area || !PreparedExpressionReady(value)) return false;
  TMemberQuery& q = member.Query;
  const int32_t m = FindMemberIndex(area->StructIndex, q.Member, q.Known);
  if (m == 0 || MemberTable[size_t(m)].MemberType == TypeChar::Method) return false;
  StatementHandled = true;
  CopyShortText(StatementArgs, valueText);
  AssignTypedMember(params, q.ObjectPart, q.Member, m, area->Address, member.Target, &value);
  return true;
}

bool PrepareElementMemberTarget(TElementMember& member, const std::string& written,
                                const TExpressionSyntax& syntax) {
  std::string target = written;
  UpcaseVarName(target);
  const int dot = LastPosTopLevel('.', target);
  const size_t open = target.find('[');
  if (dot <= 1 || target[size_t(dot) - 2] != ']' || open == std::string::npos ||
      target.find('.') != size_t(dot - 1))
    return false;
  TMemberTarget parts;
  parts.Base = target.substr(0, size_t(dot - 1));
  parts.Member = target.substr(size_t(dot));
  std::string array = parts.Base.substr(0, open);
  if (syntax.Blanks) TrimInPlace(array);
  if (!IsNameOfType(array, TypeChar::Area) || !IsTypedMemberName(parts.Member) ||
      !PrepareSubscripts(member.Subscripts, parts.Base, syntax))
    return false;
  // The site's object part is the base as written: the visibility check
  // compares it with the running object.
  if (!PrepareElementMemberSite(member.Site, array + parts.Base.substr(open), parts.Member))
    return false;
  KnowSiteSubscripts(member.Site, member.Subscripts.Parts);
  member.Site.Query.ObjectPart = parts.Base;
  member.Target = std::move(target);
  member.Parts = std::move(parts);
  member.Parts.NotFoundName = member.Site.Array;
  return true;
}

bool RunPreparedElementMemberLet(TElementMember& target, const TPreparedExpression& value,
                                 const std::string& valueText, const TParStack& params) {
  // The newest array of the name holds memory areas: the target is a
  // member's, as LET tells one, and LocateAreaElement finds that array.
  TElementMemberSite& site = target.Site;
  const int32_t array = FindSiteArray(site);
  if (array == 0 || !PreparedExpressionReady(value)) return false;
  TArrInfo info;
  const int32_t savedBase = OperatorBase;
  OperatorBase = OperatorTop;
  const TSiteMember* member = nullptr;
  const Bereich* area = nullptr;
  // Quiet subscripts are read again in full when the element is not one
  // whose member is assigned here: that changes nothing.
  // The value's check of the nesting, just made, covers the subscripts'
  // when it is as deep.
  area = FindQuietSiteElement(site, array, target.Subscripts.Parts, params, info, member,
                              value.Depth);
  // A member refused here leaves EvalResult as the subscripts' reading in
  // full leaves it.
  if (area && !member->Public && site.Query.ObjectPart != MethodObject) area = nullptr;
  const bool read = area || EvalPreparedIndexes(target.Subscripts, params, info);
  OperatorBase = savedBase;
  if (!read) return false;
  StatementHandled = true;
  if (area || (area = FindSiteElement(site, array, info, member))) {
    // A public member takes a value of numbers, which runs no program code:
    // nothing reads the statement's text before the value clears it, and
    // the member stays the one found.
    const bool quiet = member->Public && !value.General;
    if (!quiet) CopyShortText(StatementArgs, valueText);
    // The value's reads of the same element take it from here; no other
    // assignment's element is taken meanwhile.
    const TAssignedElement assigned{area, ReportedProblemCount};
    struct TRestore {
      const TAssignedElement* Outer;
      ~TRestore() { AssignedElement = Outer; }
    } restore{AssignedElement};
    AssignedElement = target.ValueReadsTarget ? &assigned : nullptr;
    if (!quiet) {
      AssignTypedMember(params, site.Query.ObjectPart, site.Query.Member, member->Index,
                        area->Address, target.Target, &value);
      return true;
    }
    // As AssignTypedMember writes it, from what the site keeps of the
    // member (a member never changes once its structure is declared).
    const TSiteMember found = *member;
    const uint32_t block = area->Address;
    EvalMemberValue(params, &value, found.Type == TypeChar::String || found.Type == TypeChar::Area);
    WriteMember(found.Type, found.Size, block, uint64_t(block) + uint64_t(found.Offset),
                target.Target);
    return true;
  }
  CopyShortText(StatementArgs, valueText);
  // As LocateMemberTarget and AssignMember go on from the subscripts: they
  // find what is wrong and report it.
  WritePendingResultTexts();
  int32_t arrayIndex = 0;
  size_t pos = 0;
  TMemberTarget found = target.Parts;
  const bool located = LocateElementAt(site.Array, info, true, arrayIndex, pos);
  if (TakeElementInstance(located, arrayIndex, pos, found))
    AssignLocatedMember(params, found, target.Target, &value);
  return true;
}

void CreateObjectInVariable(const TParStack& params, int32_t varIndex) {
  const TRPar request = EvalResult;
  const std::string name = ScrambleName(VarTable[size_t(varIndex)].Name);
  TValueCell* cell = VarTable[size_t(varIndex)].Cell;
  if (!cell) return;
  TakeNewRequest(params, cell->Area, request, name, false);
}
