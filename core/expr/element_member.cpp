// Members of the elements of memory-area arrays in prepared lines: the
// site read once, the element and member found on each run, and the
// handing of subscripts already read to the executor's member step.
#include "core/expr/element_member.h"

#include <cstring>

#include "core/arrays.h"
#include "core/error_reporting.h"
#include "core/expr/engine.h"
#include "core/expr/entry_points.h"
#include "core/expr/form.h"
#include "core/expr/scratch.h"
#include "core/expr/syntax.h"
#include "core/low_blocks.h"
#include "core/operators.h"
#include "core/short_text_copy.h"
#include "core/structures.h"
#include "core/text_helpers.h"

const TSubscriptsRead* MemberSubscriptsRead = nullptr;
const TAssignedElement* AssignedElement = nullptr;

bool PrepareElementMemberSite(TElementMemberSite& site, const std::string& objectPart,
                              const std::string& member) {
  const size_t open = objectPart.find('[');
  if (open == std::string::npos || objectPart.back() != ']' || member.empty()) return false;
  const std::string array = objectPart.substr(0, open);
  // A name every executor's upper-casing leaves as it is: the array the
  // steps look for is the one found here.
  if (!IsNameOfType(array, TypeChar::Area) || UpcasedVarName(array) != array) return false;
  // A typed member, also one of an embedded structure ("POS!X!").
  if (!IsTypedMemberName(member)) return false;
  site = TElementMemberSite{};
  site.Array = array;
  site.Query.ObjectPart = objectPart;
  site.Query.Member = member;
  site.Query.Mode = EvalMode::Any;
  site.Query.IsElement = true;
  return true;
}

namespace {

// The site's member looked up in the structure and kept; null when the
// structure has none.
[[gnu::noinline]] const TSiteMember* LookUpSiteMember(TElementMemberSite& site,
                                                      int32_t structIndex) {
  TSiteMember& known = site.Member;
  const int32_t m = FindMemberIndex(structIndex, site.Query.Member);
  if (m == 0) return nullptr;
  const TStruktVar& v = MemberTable[size_t(m)];
  known = TSiteMember{structIndex, StructTablesCleared, m,       v.Offset,
                      v.Size,      v.MemberType,        v.Visibility == '+'};
  return &known;
}

// The site's member in the structure, from what the site found there last.
[[gnu::always_inline]] inline const TSiteMember* SiteMemberOf(TElementMemberSite& site,
                                                              int32_t structIndex) {
  const TSiteMember& known = site.Member;
  if (known.Struct == structIndex && known.Cleared == StructTablesCleared && known.Struct != 0)
    return &known;
  return LookUpSiteMember(site, structIndex);
}

// Whether reading the subscript changes nothing a program can see and
// needs no texts: numbers, variables and parameter slots joined by
// operators that raise no error (a single negated operand is read with its
// texts in full), in a form whose run takes the shortcuts.
bool IsQuietSubscript(const TPreparedExpression& part) {
  return part.Usable && part.Marks.TakesShortcuts && !part.General && !part.ReadsElements &&
         !part.MayRaise && !(part.Operands.size() == 1 && part.Operands[0].Negate);
}

}  // namespace

void KnowSiteSubscripts(TElementMemberSite& site, const std::vector<TPreparedExpression>& parts) {
  TSiteSubscripts& known = site.Subscripts;
  known = TSiteSubscripts{};
  known.Quiet = known.Lone = !parts.empty();
  for (const TPreparedExpression& part : parts) {
    if (!IsQuietSubscript(part)) known.Quiet = false;
    if (part.Operands.size() != 1 || part.Operands[0].Negate ||
        (part.Operands[0].Kind != PreparedOperandKind::Variable &&
         part.Operands[0].Kind != PreparedOperandKind::Number))
      known.Lone = false;
    if (part.Depth > known.Depth) known.Depth = part.Depth;
    if (part.StackNeed > known.StackNeed) known.StackNeed = part.StackNeed;
  }
}

namespace {

bool SameExpression(const TPreparedExpression& a, const TPreparedExpression& b);

// Whether two operands of quiet subscripts give the same value whenever
// nothing changed in between: the same number, variable or parameter slot,
// or brackets of the same content, with the same sign.
bool SameOperand(const TPreparedOperand& a, const TPreparedOperand& b) {
  if (a.Kind != b.Kind || a.Negate != b.Negate || a.StraysBefore != 0 || b.StraysBefore != 0)
    return false;
  switch (a.Kind) {
    case PreparedOperandKind::Number:
      return a.ValueType == b.ValueType && a.IntValue == b.IntValue &&
             a.Int64Value == b.Int64Value &&
             std::memcmp(&a.FloatValue, &b.FloatValue, sizeof a.FloatValue) == 0 &&
             std::memcmp(&a.SingleValue, &b.SingleValue, sizeof a.SingleValue) == 0;
    case PreparedOperandKind::Variable: return !a.LateLookup && !b.LateLookup && a.Key == b.Key;
    case PreparedOperandKind::ParamSlot:
      return a.IntValue == b.IntValue && a.ValueType == b.ValueType;
    case PreparedOperandKind::Bracket:
      return a.Parts.size() == 1 && b.Parts.size() == 1 && SameExpression(a.Parts[0], b.Parts[0]);
    default: return false;
  }
}

bool SameExpression(const TPreparedExpression& a, const TPreparedExpression& b) {
  if (a.Operands.size() != b.Operands.size() || a.Operators.size() != b.Operators.size() ||
      a.AllNamesLate || b.AllNamesLate)
    return false;
  for (size_t i = 0; i < a.Operators.size(); ++i)
    if (a.Operators[i].Operation != b.Operators[i].Operation ||
        a.Operators[i].Precedence != b.Operators[i].Precedence)
      return false;
  for (size_t i = 0; i < a.Operands.size(); ++i)
    if (!SameOperand(a.Operands[i], b.Operands[i])) return false;
  return true;
}

// Whether both lists hold the same quiet subscripts.
bool SameQuietSubscripts(const std::vector<TPreparedExpression>& a,
                         const std::vector<TPreparedExpression>& b) {
  if (a.empty() || a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!IsQuietSubscript(a[i]) || !IsQuietSubscript(b[i]) || !SameExpression(a[i], b[i]))
      return false;
  return true;
}

// Whether evaluating the expression changes nothing a program can see but
// EvalResult and what reports do: its operands, at any depth, are numbers,
// variables, parameter slots, brackets, number elements and element
// members of a number type, none written after a stray operator.
bool ChangesNothing(const TPreparedExpression& e) {
  if (!e.Usable) return false;
  for (const TPreparedOperand& op : e.Operands) {
    if (op.StraysBefore != 0 || op.LateLookup) return false;
    switch (op.Kind) {
      case PreparedOperandKind::Number:
      case PreparedOperandKind::Variable:
      case PreparedOperandKind::ParamSlot: break;
      case PreparedOperandKind::MemberNumber:
        if (!op.ElementMember || op.RunsCode) return false;
        [[fallthrough]];
      case PreparedOperandKind::Bracket:
      case PreparedOperandKind::Element:
        for (const TPreparedExpression& part : op.Parts)
          if (!ChangesNothing(part)) return false;
        break;
      default: return false;
    }
  }
  return true;
}

// Marks the element members of e (at any depth) named like the target.
bool MarkSameElement(const TElementMemberSite& target,
                     const std::vector<TPreparedExpression>& subscripts, TPreparedExpression& e) {
  bool marked = false;
  for (TPreparedOperand& op : e.Operands) {
    if (op.Kind == PreparedOperandKind::MemberNumber && op.ElementMember &&
        op.ElementMember->Array == target.Array && SameQuietSubscripts(subscripts, op.Parts)) {
      op.ElementMember->ReadsAssigned = true;
      marked = true;
    }
    for (TPreparedExpression& part : op.Parts)
      if (MarkSameElement(target, subscripts, part)) marked = true;
  }
  return marked;
}

// FindSiteElement, inline in the paths run for every access.
[[gnu::always_inline]] inline const Bereich* ElementAt(TElementMemberSite& site, int32_t array,
                                                       const TArrInfo& info,
                                                       const TSiteMember*& member) {
  const TVarArr& a = ArrayTable[size_t(array)];
  if (info.IndexCount > 3 || info.Index1 < 0 || info.Index2 < 0 || info.Index3 < 0 || !a.Storage)
    return nullptr;
  if (!a.IsDynamic && (info.Index1 > a.Bound1 || info.Index2 > a.Bound2 || info.Index3 > a.Bound3))
    return nullptr;
  const int64_t position = ElementOffset(a, info.Index1, info.Index2, info.Index3);
  const std::vector<Bereich>& elements = a.Storage->PtrArr;
  if (position >= int64_t(elements.size())) return nullptr;
  const Bereich& area = elements[size_t(position)];
  if (area.Address == 0) return nullptr;
  member = SiteMemberOf(site, area.StructIndex);
  return member ? &area : nullptr;
}

// The value of a public number member ("%", "&" or "!") of the element's
// block read into EvalResult as the member lookup reads it (EvalResult
// cleared, its delimiter kept), with every number form made as
// DeriveNumberForms makes them. False, having done nothing, for any other
// member and for a range the block does not hold: the lookup then reads it
// and reports what it finds.
[[gnu::always_inline]] inline bool ReadSiteNumber(const Bereich& area, const TSiteMember& member) {
  const char type = member.Type;
  if (!member.Public || (type != TypeChar::Int && type != TypeChar::Long && type != TypeChar::Float))
    return false;
  const uint64_t address = uint64_t(area.Address) + uint64_t(member.Offset);
  if (!IsReadableInBlock(area.Address, address, uint64_t(member.Size))) return false;
  TRPar& r = EvalResult;
  const char delimiter = r.Delimiter;
  r.Clear();
  r.Delimiter = delimiter;
  const void* at = reinterpret_cast<const void*>(uintptr_t(address));
  if (type == TypeChar::Float) {
    double value;
    std::memcpy(&value, at, sizeof value);
    r.FloatValue = value;
    r.SingleValue = DoubleToSingle(value);
    r.Int64Value = DoubleToInt64(value);
    r.IntValue = PreparedEngine::Low32(r.Int64Value);
    r.ValueType = VT_FLOAT;
    return true;
  }
  int32_t value;
  if (type == TypeChar::Int) {
    uint16_t word;
    std::memcpy(&word, at, sizeof word);
    value = word;
    r.ValueType = VT_INT;
  } else {
    std::memcpy(&value, at, sizeof value);
    r.ValueType = VT_LONG;
  }
  r.IntValue = value;
  r.Int64Value = value;
  r.FloatValue = value;
  r.SingleValue = static_cast<float>(value);
  return true;
}

// The indexes of an element from its prepared subscripts when reading them
// changes nothing a program can see (numbers, simple variables and
// parameter slots joined by operators that raise no error): each read with
// the number forms an index needs, OperandName and EvalResult's delimiter
// left as reading them in full leaves them, but not the rest of EvalResult:
// the caller writes it anew, or has the subscripts read in full. The caller
// has raised the operator-stack base. False, having read nothing, when a
// subscript is of another form or cannot run now; reading them in full then
// does it all.
// checkedDepth: the nesting the caller's own check has just found room for
// (EnterPreparedEvaluation), with nothing evaluated since.
[[gnu::always_inline]] inline bool ReadQuietIndexes(TElementMemberSite& site,
                                                    const std::vector<TPreparedExpression>& parts,
                                                    const TParStack& params, TArrInfo& info,
                                                    int32_t checkedDepth = -1) {
  using namespace PreparedEngine;
  const TSiteSubscripts& known = site.Subscripts;
  if (!known.Quiet || OperatorTop != OperatorBase ||
      OperatorTop + known.StackNeed > OperatorStackSize)
    return false;
  // Names found in this shape of the tables stay found.
  if (site.SubscriptsShape != VarTableShape) {
    for (const TPreparedExpression& part : parts)
      if (!Resolve(part)) return false;
    site.SubscriptsShape = VarTableShape;
  }
  if (known.Depth + 1 > checkedDepth && !EnterPreparedEvaluation(known.Depth + 1)) return false;
  info.Index1 = info.Index2 = info.Index3 = 0;
  info.IndexCount = 0;
  if (known.Lone && parts.size() <= 3) {
    // Numbers and variables alone: read in place, nothing else touched.
    int32_t* const indexes[3] = {&info.Index1, &info.Index2, &info.Index3};
    for (const TPreparedExpression& part : parts) ReadLoneIndex(part, *indexes[info.IndexCount++]);
    OperandName.Keep(KeptLastName(parts.back()));
    return true;
  }
  const char delimiter = EvalResult.Delimiter;
  const TParStack* const outer = EvaluationParams;
  EvaluationParams = &params;
  // The 32-bit form of each value is the low half of its 64-bit form. A
  // lone number or variable is read without EvalResult: whatever follows
  // the indexes writes EvalResult anew, or reads them again in full.
  for (const TPreparedExpression& part : parts) {
    int32_t index = 0;
    if (!ReadLoneIndex(part, index)) {
      Evaluate(part, Forms::Operand);
      index = Low32(EvalResult.Int64Value);
    }
    const int32_t n = ++info.IndexCount;
    if (n == 1) info.Index1 = index;
    else if (n == 2) info.Index2 = index;
    else if (n == 3) info.Index3 = index;
  }
  EvaluationParams = outer;
  EvalResult.Delimiter = delimiter;
  OperandName.Keep(KeptLastName(parts.back()));
  return true;
}

// The value of a marked site's member from the element its assignment
// found, as reading the site would read it (see ReadElementMember): false,
// having changed nothing a program can see, when the subscripts' reading
// would have had to go another way or the member is not a public number
// that block holds.
[[gnu::always_inline]] inline bool ReadAssignedElement(TElementMemberSite& site,
                                                       const std::vector<TPreparedExpression>& parts) {
  using namespace PreparedEngine;
  const TAssignedElement& assigned = *AssignedElement;
  if (assigned.Reports != ReportedProblemCount) return false;
  // The checks reading the subscripts would make, for the same outcome.
  const TSiteSubscripts& known = site.Subscripts;
  if (!known.Quiet || OperatorTop + known.StackNeed > OperatorStackSize ||
      !EnterPreparedEvaluation(known.Depth + 1))
    return false;
  const Bereich& area = *assigned.Area;
  const TSiteMember* member = SiteMemberOf(site, area.StructIndex);
  if (!member || !ReadSiteNumber(area, *member)) return false;
  OperandName.Keep(KeptLastName(parts.back()));
  return true;
}

// ReadElementMember for every site and element.
[[gnu::noinline]] bool ReadElementMemberFully(const TPreparedOperand& op, const TParStack& params,
                                              bool& formsMade);

}  // namespace

bool MarkTargetElementReads(const TElementMemberSite& target,
                            const std::vector<TPreparedExpression>& subscripts,
                            TPreparedExpression& value) {
  return ChangesNothing(value) && MarkSameElement(target, subscripts, value);
}

const Bereich* FindSiteElement(TElementMemberSite& site, int32_t array, const TArrInfo& info,
                               const TSiteMember*& member) {
  return ElementAt(site, array, info, member);
}

const Bereich* FindQuietSiteElement(TElementMemberSite& site, int32_t array,
                                    const std::vector<TPreparedExpression>& parts,
                                    const TParStack& params, TArrInfo& info,
                                    const TSiteMember*& member, int32_t checkedDepth) {
  return ReadQuietIndexes(site, parts, params, info, checkedDepth)
             ? ElementAt(site, array, info, member)
             : nullptr;
}

bool ReadElementMember(const TPreparedOperand& op, const TParStack& params, bool& formsMade) {
  if (op.ElementMember->ReadsAssigned && AssignedElement &&
      ReadAssignedElement(*op.ElementMember, op.Parts)) {
    formsMade = true;
    return true;
  }
  return ReadElementMemberFully(op, params, formsMade);
}

namespace {

bool ReadElementMemberFully(const TPreparedOperand& op, const TParStack& params,
                            bool& formsMade) {
  TElementMemberSite& site = *op.ElementMember;
  // Every way but a number member's value read here may run program code
  // (a method member, the executor's step): the element an assignment
  // found is not taken after that.
  const int32_t array = FindSiteArray(site);
  if (array == 0) {
    AssignedElement = nullptr;
    return false;
  }
  TArrInfo info;
  const int32_t savedBase = OperatorBase;
  OperatorBase = OperatorTop;
  const TSiteMember* member = nullptr;
  const Bereich* area = nullptr;
  // Quiet subscripts are read again in full when the element is not one
  // the member is read from: that changes nothing.
  if (ReadQuietIndexes(site, op.Parts, params, info)) area = ElementAt(site, array, info, member);
  const bool read = area || EvalPreparedIndexes(op, params, info);
  OperatorBase = savedBase;
  if (!read) {
    AssignedElement = nullptr;
    return false;
  }
  if (area || (area = ElementAt(site, array, info, member))) {
    if (ReadSiteNumber(*area, *member)) {
      formsMade = true;
      return true;
    }
    AssignedElement = nullptr;
    site.Query.StructIndex = area->StructIndex;
    site.Query.BlockAddress = area->Address;
    ReadFoundMember(site.Query, member->Index);
    return true;
  }
  // The step finds what is wrong and reports it, from the subscripts read.
  AssignedElement = nullptr;
  TSubscriptsRead subscripts;
  subscripts.Info = info;
  subscripts.Value = EvalResult;
  subscripts.Texts = EvalResultTextsPending;
  EvalResultTextsPending = PendingTexts::None;
  TRPar& r = EvalResult;
  CopyShortText(r.Text, op.Text);
  r.ValueType = op.ValueType;
  const TSubscriptsRead* const saved = MemberSubscriptsRead;
  MemberSubscriptsRead = &subscripts;
  op.ReadStep(params, EvalMode::Any);
  MemberSubscriptsRead = saved;
  return true;
}

}  // namespace

void TakeSubscriptsRead(const TSubscriptsRead& read, std::string& name, TArrInfo& info) {
  info = read.Info;
  const char delimiter = EvalResult.Delimiter;
  EvalResult = read.Value;
  EvalResult.Delimiter = delimiter;
  EvalResultTextsPending = read.Texts;
  WritePendingResultTexts();
  name.resize(name.find('['));
  TrimIfBlanks(name);
}
