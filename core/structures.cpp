// The structure and class tables and the declaration that fills them: the
// header "NAME =" and the member items with their type suffixes, sizes,
// visibility, methods and the members taken over from another structure.
#include "core/structures.h"

#include <cstring>

#include "core/error_reporting.h"
#include "core/expr/syntax.h"
#include "core/head_lines.h"
#include "core/message_table.h"
#include "core/text_helpers.h"
#include "core/variables.h"

std::vector<TStruktur> StructTable(1);
int32_t StructCount = 0;
std::vector<TStruktVar> MemberTable(1);
int32_t MemberCount = 0;

namespace {

// Characters a member name may begin with (Latin-1 letters included).
const char* const NameStartChars =
    "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC4\xD6\xDC"
    "abcdefghijklmnopqrstuvwxyz\xE4\xF6\xFC\xDF_.";

// Takes the next item off rest: up to the next "," outside parentheses and
// square brackets; the whole rest (and last := true) without one, or when
// that comma ends the text (it then belongs to the last item).
std::string TakeItem(std::string& rest, bool& last) {
  int depth = 0;
  for (size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '(' || c == '[') ++depth;
    else if (c == ')' || c == ']') --depth;
    else if (c == ',' && depth == 0 && i + 1 < rest.size()) {
      std::string item = rest.substr(0, i);
      rest.erase(0, i + 1);
      return item;
    }
  }
  last = true;
  std::string item;
  item.swap(rest);
  return item;
}

bool EndsWith(const std::string& text, const char* tail) {
  const size_t n = std::strlen(tail);
  return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// Whether an earlier member of the structure being declared has the name.
bool IsDuplicate(const std::string& name, int32_t first) {
  for (int32_t m = first; m <= MemberCount; ++m)
    if (MemberTable[size_t(m)].Name == name) return true;
  return false;
}

// Appends a member to the structure being declared and moves the offset.
void AppendMember(TStruktVar member, int32_t& offset) {
  member.Offset = offset;
  offset += member.Size;
  MemberTable.push_back(std::move(member));
  MemberCount = int32_t(MemberTable.size()) - 1;
}

// Size text of a "$" or "#" item: a positive number, else 0.
int32_t ItemSize(const std::string& sizeText) {
  int32_t n = 0;
  if (!ReadInt32Text(sizeText, n) || n <= 0) return 0;
  return n;
}

// Copies the members of the structure named source (newest entry) into the
// structure being declared; false when there is no such structure.
bool TakeOver(const std::string& prefix, const std::string& source, bool isClass, int32_t first,
              int32_t& offset) {
  const int32_t from = FindStructNewest(source);
  if (from == 0) return false;
  const TStruktur base = StructTable[size_t(from)];
  if (!isClass && base.Kind == 'o') {
    RaiseError(Err::StructCannotInheritClass, source);
    return true;
  }
  for (int32_t m = base.FirstMember; m <= base.LastMember && m > 0; ++m) {
    TStruktVar copy = MemberTable[size_t(m)];
    if (copy.Visibility == '-') continue;
    if (!prefix.empty() && copy.MemberType == TypeChar::Method) continue;
    copy.Name = prefix + copy.Name;
    if (!isClass && IsDuplicate(copy.Name, first)) {
      RaiseError(Err::DuplicateMemberName, copy.Name);
      continue;
    }
    AppendMember(std::move(copy), offset);
  }
  return true;
}

// One member item; raises its error and appends nothing when it is faulty.
void DeclareItem(const std::string& structName, std::string item, bool isClass, bool isFirst,
                 int32_t first, int32_t& offset) {
  item = UpcasedVarName(Trim(item));
  const std::string shown = item;
  std::string name = item;
  std::string sizeText;
  bool sized = false;
  if (!item.empty() && item.back() == ')') {
    const size_t open = item.find('(');
    if (open == std::string::npos) {
      RaiseError(Err::BadVarName, shown);
      return;
    }
    sizeText = Trim(item.substr(open + 1, item.size() - open - 2));
    name = Trim(item.substr(0, open));
    sized = true;
  }
  if (name.empty() || std::strchr("!@#$%&", name.back()) == nullptr) name += '*';
  if (name.find(' ') != std::string::npos) {
    RaiseError(Err::BadVarName, shown);
    return;
  }
  TStruktVar member;
  if (isClass && (name[0] == '#' || name[0] == '+' || name[0] == '-')) {
    member.Visibility = name[0];
    name.erase(0, 1);
  }
  if (name.empty() || name == "*" || std::strchr(NameStartChars, name[0]) == nullptr) {
    RaiseError(Err::BadVarName, shown);
    return;
  }
  if (name.back() == '*') {
    name.pop_back();
    const size_t bang = name.rfind('!');
    const std::string prefix = bang == std::string::npos ? std::string() : name.substr(0, bang + 1);
    const std::string source = name.substr(prefix.size());
    if (isClass && prefix.empty() && !isFirst) {
      RaiseError(Err::BaseClassNotFirst, source);
      return;
    }
    if (!TakeOver(prefix, source, isClass, first, offset))
      RaiseError(Err::BadStructDefinition, name);
    return;
  }
  if (!isClass && IsDuplicate(name, first)) {
    RaiseError(Err::DuplicateMemberName, name);
    return;
  }
  if (sized && (name.back() == '$' || name.back() == '#')) {
    const int32_t n = ItemSize(sizeText);
    if (n > 0) {
      member.MemberType = name.back();
      member.Size = name.back() == '$' ? n + 1 : n;
    }
  } else if (name.back() == '!') {
    member.MemberType = TypeChar::Float;
    member.Size = 8;
  } else if (EndsWith(name, "&&")) {
    member.MemberType = TypeChar::Quad;
    member.Size = 8;
  } else if (name.back() == '&' || EndsWith(name, "%%")) {
    member.MemberType = TypeChar::Long;
    member.Size = 4;
  } else if (name.back() == '%') {
    member.MemberType = TypeChar::Int;
    member.Size = 2;
  } else if (name.back() == '@' && isClass) {
    member.MemberType = TypeChar::Method;
    member.Size = 4;
    member.MethodLine = ExecutorSyntax->MethodLine(structName, name);
  }
  if (member.MemberType == ' ') {
    RaiseError(Err::BadStructDefinition, name);
    return;
  }
  member.Name = name;
  AppendMember(std::move(member), offset);
}

}  // namespace

int32_t FindMethodHeadLine(const std::string& structName, std::string& name) {
  const std::string wanted = structName + "." + name.substr(0, name.size() - 1);
  if (const int32_t line = FindHeadLine(THeadKind::Proc, wanted)) return line;
  RaiseError(Err::MethodMissing, wanted);
  return 0;
}

void DeclareStruct(int kind, const std::string& text) {
  const int equals = PosTopLevel('=', text);
  if (equals == 0) {
    RaiseError(Err::StructNameExpected, "");
    return;
  }
  const std::string name = UpcasedVarName(Trim(text.substr(0, size_t(equals - 1))));
  if (name.empty() || std::strchr("!#$%&", name.back()) != nullptr ||
      name.find(' ') != std::string::npos) {
    RaiseError(Err::BadStructName, name);
    return;
  }
  std::string rest = text.substr(size_t(equals));
  if (Trim(rest).empty()) {
    RaiseError(Err::VarNameExpected, "");
    return;
  }
  const bool isClass = kind == StructKindClass;
  TStruktur entry;
  entry.Name = name;
  entry.Kind = isClass ? 'o' : 's';
  entry.FirstMember = MemberCount + 1;
  StructTable.push_back(entry);
  StructCount = int32_t(StructTable.size()) - 1;
  const int32_t index = StructCount;

  int32_t offset = 0;
  bool last = false;
  for (bool isFirst = true; !last; isFirst = false) {
    if (!rest.empty() && rest[0] == ',') {
      RaiseError(Err::BadVarName, rest);
      rest.erase(0, 1);
      if (rest.empty()) break;
      continue;
    }
    const std::string item = TakeItem(rest, last);
    DeclareItem(name, item, isClass, isFirst, entry.FirstMember, offset);
  }
  StructTable[size_t(index)].Size = offset;
  StructTable[size_t(index)].LastMember = MemberCount;
}

int32_t FindStructNewest(const std::string& upperName) {
  for (int32_t i = StructCount; i >= 1; --i)
    if (StructTable[size_t(i)].Name == upperName) return i;
  return 0;
}

int32_t FindStructFirst(const std::string& upperName) {
  for (int32_t i = 1; i <= StructCount; ++i)
    if (StructTable[size_t(i)].Name == upperName) return i;
  return 0;
}

uint32_t StructTablesCleared = 0;

void ClearStructures() {
  ++StructTablesCleared;
  StructTable.assign(1, TStruktur{});
  StructCount = 0;
  MemberTable.assign(1, TStruktVar{});
  MemberCount = 0;
}
