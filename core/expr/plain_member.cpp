// Members of "#" variables named without subscripts: the split of the
// reference into variable and member, made once (and again when the WITH
// prefix changes), and the block of the variable found by a remembered
// lookup.
#include "core/expr/plain_member.h"

#include <cstring>

#include "core/evaluator.h"
#include "core/expr/entry_points.h"
#include "core/scrambler.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "core/with_state.h"

bool IsTypedMemberName(const std::string& name) {
  const size_t n = name.size();
  if (n < 2 || name[n - 1] == '\0' || !std::strchr("!$%&#", name[n - 1]) || !IsNameStart(name[0]))
    return false;
  // A QUADINT member ends in "&&", a signed 32-bit one may end in "%%".
  size_t end = n - 1;
  if (n >= 3 && (name[end] == '&' || name[end] == '%') && name[end - 1] == name[end]) --end;
  // An embedded structure's member is named after its group and "!".
  for (size_t i = 1; i < end; ++i)
    if (!IsNameChar(name[i]) && name[i] != '!') return false;
  return true;
}

namespace {

// Splits the whole reference at its one "."; false unless the part before
// it is a "#" variable's name and the part after it a member's name with
// its type character.
bool Split(TPlainMember& member, const std::string& reference) {
  const size_t dot = reference.find('.');
  if (dot == std::string::npos || reference.find('.', dot + 1) != std::string::npos) return false;
  std::string base = reference.substr(0, dot);
  std::string name = reference.substr(dot + 1);
  if (!IsNameOfType(base, TypeChar::Area) || !IsTypedMemberName(name)) return false;
  member.Target = reference;
  member.Key = ScrambleName(base);
  member.Lookup = TVarLookup{};
  member.Query.ObjectPart = std::move(base);
  member.Query.Member = std::move(name);
  member.Query.Mode = EvalMode::Any;
  member.Query.Known = TKnownMember{};
  return true;
}

}  // namespace

bool PreparePlainMember(TPlainMember& member, const std::string& upperReference) {
  member = TPlainMember{};
  member.Written = upperReference;
  if (!upperReference.empty() && upperReference[0] == '.') {
    // Checked as it will be split, with a name in front.
    TPlainMember probe;
    if (!Split(probe, "A#" + upperReference)) return false;
    member.WithForm = true;
    return true;
  }
  member.Usable = Split(member, upperReference);
  member.Split = true;
  return member.Usable;
}

const Bereich* FindPlainMemberBlock(TPlainMember& member) {
  if (member.WithForm && (!member.Split || !SameText(member.Prefix, WithPrefix))) {
    member.Prefix = WithPrefix;
    member.Usable = Split(member, WithPrefix + member.Written);
    member.Split = true;
  }
  if (!member.Usable) return nullptr;
  const int32_t index = FindVarRemembered(member.Key, member.Lookup);
  if (index == 0) return nullptr;
  const TVar& var = VarTable[size_t(index)];
  if (var.TypeChar != TypeChar::Area || !var.Cell) return nullptr;
  const Bereich& area = var.Cell->Area;
  if (area.Address == 0 || area.StructIndex < 1) return nullptr;
  return &area;
}
