// Member access on memory areas in the interpreter: the instance a
// reference names, member reads in expressions and the constructor call.
#include "core/member_access.h"

#include <algorithm>

#include "core/arrays.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/entry_points.h"
#include "core/member_lookup.h"
#include "core/message_table.h"
#include "core/operators.h"
#include "core/procedures.h"
#include "core/scrambler.h"
#include "core/structures.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "core/with_state.h"

// Finds the next older variable of the name under index below, so that callers can walk from
// FindVarNewest towards 1. below need not be live or carry the name: the chain is used only when
// it does, and otherwise the table is scanned downwards.
int32_t FindOlderVar(const std::string& scrambledName, int32_t below) {
  // Below a live variable of the name, its index chain answers.
  if (below >= 1 && below <= VarCount && VarTable[size_t(below)].Name == scrambledName)
    return OlderVarOfName(below);
  // Capped at VarCount + 1 so that a stale index cannot read past the live variables: with
  // VarCount 5, below 9 starts the scan at 5, and below 3 starts it at 2.
  for (int32_t i = std::min(below, VarCount + 1) - 1; i >= 1; --i)
    if (VarTable[size_t(i)].Name == scrambledName) return i;
  return 0;
}

namespace {

// Whether the structure has the member (typed) or member group (no suffix).
bool StructHasMember(int32_t structIndex, const std::string& member) {
  if (member.empty()) return false;
  // The last byte decides: a type suffix asks for exactly that member, anything else for the
  // group, whose start, length and last are of no interest here.
  if (std::string("!$%&#@\xB2").find(member.back()) != std::string::npos)
    return FindMemberIndex(structIndex, member) != 0;
  int32_t start = 0, length = 0, last = 0;
  return FindMemberGroup(structIndex, member, start, length, last);
}

}  // namespace

bool LocateAreaElement(const TParStack& params, const std::string& objectPart, bool refuseWhole,
                       int32_t& arrayIndex, size_t& pos, std::string& arrayName) {
  std::string name = objectPart;
  TArrInfo info;
  // The subscripts are evaluated as expressions inside a running one, so the operator base is
  // raised to the current top meanwhile and put back afterwards.
  const int32_t savedBase = OperatorBase;
  OperatorBase = OperatorTop;
  if (!EvalMemberSubscripts(params, name, info)) ParseIndex(params, name, info);
  OperatorBase = savedBase;
  UpcaseVarName(name);
  arrayName = name;
  return LocateElementAt(name, info, refuseWhole, arrayIndex, pos);
}

// On false, arrayIndex tells the cases apart: -1 means the error was already raised, 0 that no
// array has the name and nothing was raised, so the caller must decide. pos is set only on true.
bool LocateElementAt(const std::string& name, const TArrInfo& info, bool refuseWhole,
                     int32_t& arrayIndex, size_t& pos) {
  arrayIndex = -1;
  if (info.IndexCount > 3) {
    RaiseError(Err::TooManyDimensions, "");
    return false;
  }
  if (refuseWhole && info.NoIndex) {
    RaiseError(Err::ArrayAssignNotHere, name);
    return false;
  }
  const int32_t index = FindArrayNewest(name);
  if (index == 0) {
    arrayIndex = 0;
    return false;
  }
  const TVarArr& a = ArrayTable[size_t(index)];
  // Negative subscripts are refused for every array, upper bounds only for static ones; a dynamic
  // array is limited by the storage check below.
  if (info.Index1 < 0 || info.Index2 < 0 || info.Index3 < 0 ||
      (!a.IsDynamic && (info.Index1 > a.Bound1 || info.Index2 > a.Bound2 || info.Index3 > a.Bound3))) {
    RaiseError(Err::NoSuchElement, "");
    return false;
  }
  const int64_t p = ElementOffset(a, info.Index1, info.Index2, info.Index3);
  // The storage bounds every element, whatever Count says after ARRINS or
  // ARRDEL.
  if (a.TypeChar != TypeChar::Area || !a.Storage || p >= int64_t(a.Storage->PtrArr.size())) {
    RaiseError(Err::NoSuchElement, "");
    return false;
  }
  arrayIndex = index;
  pos = size_t(p);
  return true;
}

// Takes the reference from EvalResult.Text and leaves the member's value in EvalResult. The text
// and delimiter must therefore be saved before the clearing.
void GetMemberValue(const TParStack& params, int mode) {
  std::string t = EvalResult.Text;
  // Whatever fails below leaves an empty value, never an earlier one.
  const char delimiter = EvalResult.Delimiter;
  EvalResult.Clear();
  EvalResult.Delimiter = delimiter;
  TMemberQuery q;
  q.Mode = mode;
  // Seven characters are compared but six erased, so the dot stays: ".SUPER.X" becomes ".X", which
  // then gets WithPrefix in front like any other leading dot.
  if (t.compare(0, 7, ".SUPER.") == 0) {
    t.erase(0, 6);
    q.Super = true;
  }
  if (!t.empty() && t[0] == '.') t.insert(0, WithPrefix);
  const int dot = LastPosTopLevel('.', t);
  int32_t reached = 0;  // structure of an instance that was found
  // dot counts from 1: in "A.B" it is 2, giving object "A" and member "B". A value of 1 or less
  // leaves no object name.
  if (dot > 1) {
    const size_t bracketDot = t.find("].");
    if (t[size_t(dot) - 2] != ']') {
      q.ObjectPart = t.substr(0, size_t(dot - 1));
      q.Member = t.substr(size_t(dot));
      const std::string key = ScrambleName(q.ObjectPart);
      // Goes from the newest variable of the name to older ones until one's structure has the
      // member; a newer variable that doesn't fit is passed over.
      for (int32_t v = FindVarNewest(key); v > 0; v = FindOlderVar(key, v)) {
        const TVar& var = VarTable[size_t(v)];
        if (var.TypeChar != TypeChar::Area || !var.Cell) continue;
        const Bereich& area = var.Cell->Area;
        if (area.StructIndex < 1) continue;
        reached = area.StructIndex;
        if (!StructHasMember(area.StructIndex, q.Member)) continue;
        if (area.Address == 0) {
          RaiseError(Err::AreaNotDimensioned, "");
          return;
        }
        q.StructIndex = area.StructIndex;
        q.BlockAddress = area.Address;
        // LookupMember may change the flag, so an older instance is tried with the original one.
        const bool super = q.Super;
        if (LookupMember(q)) return;
        q.Super = super;
      }
    } else if (bracketDot != std::string::npos) {
      // For "a[1].b" bracketDot is 3, giving "a[1]" and "b".
      q.ObjectPart = t.substr(0, bracketDot + 1);
      q.Member = t.substr(bracketDot + 2);
      q.IsElement = true;
      int32_t arrayIndex = 0;
      size_t pos = 0;
      std::string arrayName;
      if (!LocateAreaElement(params, q.ObjectPart, false, arrayIndex, pos, arrayName)) {
        // The subscripts' values are no value of the member.
        SetEmptyMemberValue(q.Member);
        // Only 0 is still unreported; with -1 LocateElementAt has raised its error.
        if (arrayIndex == 0) RaiseError(Err::VarNotDeclared, t);
        return;
      }
      const Bereich& area = ArrayTable[size_t(arrayIndex)].Storage->PtrArr[pos];
      if (area.Address == 0) {
        // An element without a block gives 0, as in compiled code.
        EvalResult.Clear();
        EvalResult.Delimiter = delimiter;
        EvalResult.ValueType = VT_LONG;
        EvalResult.AreaKind = area.Kind;
        EvalResult.AreaStruct = area.StructIndex;
        RaiseError(Err::AreaNotDimensioned, "");
        return;
      }
      reached = area.StructIndex;
      q.StructIndex = area.StructIndex;
      q.BlockAddress = area.Address;
      if (LookupMember(q)) return;
    }
  }
  // An instance without the member and a name without any instance get different errors.
  if (reached > 0) RaiseMemberMissing(reached, q.Member);
  else RaiseError(Err::VarNotDeclared, t);
}

// Does nothing when the class has no such method, so callers need not check first. methodName
// comes without the "@" suffix.
void CallMethod(const TParStack& callerParams, int32_t classIndex, const std::string& objectName,
                const std::string& methodName) {
  const int32_t m = FindMemberIndex(classIndex, methodName + "@");
  if (m == 0 || MemberTable[size_t(m)].MemberType != TypeChar::Method) return;
  CallObjectMethod(callerParams, MemberTable[size_t(m)].MethodLine, objectName);
}

namespace {

// An instance found for a member target: error 243 when it has no block
// (false); its structure and block into out when the structure has
// out.Member (found).
bool TakeInstance(const Bereich& area, TMemberTarget& out, bool& found) {
  found = false;
  // Tested before the member, so in LocateMemberTarget a newer area without a block ends the
  // search even if its structure lacks the member; GetMemberValue tests the member first.
  if (area.Address == 0) {
    RaiseError(Err::AreaNotDimensioned, "");
    return false;
  }
  if (StructHasMember(area.StructIndex, out.Member)) {
    out.StructIndex = area.StructIndex;
    out.Address = area.Address;
    found = true;
  }
  return true;
}

}  // namespace

// False means an error was raised. An undeclared array gives true with out's structure and address
// unset, as does an element lacking the member.
bool TakeElementInstance(bool located, int32_t arrayIndex, size_t pos, TMemberTarget& out) {
  if (!located) return arrayIndex == 0;
  bool found = false;
  return TakeInstance(ArrayTable[size_t(arrayIndex)].Storage->PtrArr[pos], out, found);
}

// True doesn't mean found: the caller must look at out, and has NotFoundName for its message.
// False means the error is already raised.
bool LocateMemberTarget(const TParStack& params, const std::string& upperTarget, TMemberTarget& out) {
  out = TMemberTarget{};
  out.NotFoundName = upperTarget;
  const int dot = LastPosTopLevel('.', upperTarget);
  if (dot <= 1) return true;
  out.Base = upperTarget.substr(0, size_t(dot - 1));
  out.Member = upperTarget.substr(size_t(dot));
  if (out.Base.back() == ']') {
    int32_t arrayIndex = 0;
    size_t pos = 0;
    // Replaces the full target in NotFoundName with the array's name.
    const bool located = LocateAreaElement(params, out.Base, true, arrayIndex, pos, out.NotFoundName);
    return TakeElementInstance(located, arrayIndex, pos, out);
  }
  const std::string key = ScrambleName(out.Base);
  for (int32_t v = FindVarNewest(key); v > 0; v = FindOlderVar(key, v)) {
    const TVar& var = VarTable[size_t(v)];
    if (var.TypeChar != TypeChar::Area || !var.Cell) continue;
    bool found = false;
    if (!TakeInstance(var.Cell->Area, out, found)) return false;
    if (found) return true;
  }
  return true;
}
